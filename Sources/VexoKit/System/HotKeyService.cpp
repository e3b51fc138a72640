#include "VexoKit/System/HotKeyService.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "VexoKit/System/DesktopSession.hpp"
#include "VexoKit/System/X11HotKeyService.hpp"

namespace vexo::platform {

namespace {

/// Under a Wayland session the X display is XWayland's, which shows an X client the keyboard only
/// while one of its own windows has the focus: a grab there would take no key.
bool isWaylandSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (wayland != nullptr && wayland[0] != '\0') || (type != nullptr && std::string_view(type) == "wayland");
}

}  // namespace

HotKeyService::~HotKeyService() = default;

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

std::shared_ptr<HotKeyService> HotKeyService::system() {
    static const std::shared_ptr<HotKeyService> shared =
        std::make_shared<X11HotKeyService>(isWaylandSession() ? std::nullopt : DesktopSession::x11Display());
    return shared;
}

}  // namespace vexo::platform
