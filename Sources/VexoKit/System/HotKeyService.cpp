#include "VexoKit/System/HotKeyService.hpp"

#include <algorithm>

#include "VexoKit/System/DesktopSession.hpp"
#include "VexoKit/System/PortalHotKeyService.hpp"
#include "VexoKit/System/X11HotKeyService.hpp"

namespace vexo::platform {

HotKeyService::~HotKeyService() = default;

HotKeyService::Modifiers HotKeyService::Modifiers::of(std::uint32_t carbonModifiers) {
    // Carbon's masks of the left keys, then of the right ones.
    return {.command = (carbonModifiers & 0x100U) != 0,
            .shift = (carbonModifiers & (0x200U | 0x2000U)) != 0,
            .option = (carbonModifiers & (0x800U | 0x4000U)) != 0,
            .control = (carbonModifiers & (0x1000U | 0x8000U)) != 0};
}

HotKeyService::HandlerRef HotKeyService::installHandler(PressHandler handler) {
    std::lock_guard guard(lock_);
    const HandlerRef ref = nextHandler_++;
    handlers_.emplace_back(ref, std::move(handler));
    return ref;
}

void HotKeyService::removeHandler(HandlerRef handler) {
    std::lock_guard guard(lock_);
    std::erase_if(handlers_, [handler](const auto& entry) { return entry.first == handler; });
}

bool HotKeyService::deliver(HotKeyID hotKeyID) {
    // Handlers only schedule work, so they may run under the lock; it keeps a removed handler
    // from being called afterwards.
    std::lock_guard guard(lock_);
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [hotKeyID](const auto& entry) { return entry.second && entry.second(hotKeyID); });
}

std::shared_ptr<HotKeyService> HotKeyService::system(Report report, std::optional<std::string> nativeWaylandClient) {
    static const std::shared_ptr<HotKeyService> shared = [&]() -> std::shared_ptr<HotKeyService> {
        const auto display = DesktopSession::x11Display();
        if (!DesktopSession::isWaylandSession()) return std::make_shared<X11HotKeyService>(display);
        // X11 grabs through XWayland see the keys only while one of this program's windows has
        // the focus: they stand in only where the portal has no global shortcuts, and only for a
        // program whose windows are X windows.
        PortalHotKeyService::Options options;
        if (display && !nativeWaylandClient) options.fallback = std::make_shared<X11HotKeyService>(display);
        options.nativeWaylandClient = std::move(nativeWaylandClient);
        options.report = std::move(report);
        return std::make_shared<PortalHotKeyService>(std::move(options));
    }();
    return shared;
}

}  // namespace vexo::platform
