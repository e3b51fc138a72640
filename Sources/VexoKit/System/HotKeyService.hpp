#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexo::platform {

/// The system-wide hot-key service: registers key combinations for the whole desktop and hands
/// each press to the installed press handlers. Key codes and modifiers are the Mac's virtual key
/// codes and Carbon masks; a backend maps them to its own.
class HotKeyService {
public:
    /// What a registration carries back with each press: its owner's signature and its id.
    struct HotKeyID {
        std::uint32_t signature = 0;
        std::uint32_t id = 0;
        bool operator==(const HotKeyID&) const = default;
    };
    using HandlerRef = std::uint64_t;
    using HotKeyRef = std::uint64_t;
    /// Called on the service's own thread for each press; returns false to decline it, so the
    /// next handler gets it.
    using PressHandler = std::function<bool(HotKeyID)>;
    /// Told, on any thread, why the service cannot serve (once for each reason).
    using Report = std::function<void(const std::string&)>;

    /// The modifiers of a Carbon mask, left and right keys alike; other bits (Caps Lock) are no
    /// part of a combination. Command is Ctrl here, Option Alt, Control Super.
    struct Modifiers {
        bool command = false;
        bool shift = false;
        bool option = false;
        bool control = false;
        static Modifiers of(std::uint32_t carbonModifiers);
        bool operator==(const Modifiers&) const = default;
    };

    virtual ~HotKeyService();

    HandlerRef installHandler(PressHandler handler);
    void removeHandler(HandlerRef handler);

    /// Registers the combination for the whole desktop; none when the system refuses (taken by
    /// another program, a key with no counterpart here, no desktop to register with).
    /// `description` says what the keys do, for a desktop that lists the shortcuts it grants.
    virtual std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers,
                                                    HotKeyID hotKeyID, const std::string& description) = 0;
    virtual void unregisterHotKey(HotKeyRef hotKey) = 0;

    /// The service of this desktop session, made at the first call (the arguments of that call
    /// stay): under Wayland the desktop portal's global shortcuts, with X11 grabs (XWayland) where
    /// the portal has none and the program's windows are X windows (no `nativeWaylandClient`,
    /// see `PortalHotKeyService::Options`); X11 key grabs on an X11 desktop; without a display
    /// every registration is refused.
    static std::shared_ptr<HotKeyService> system(Report report = {},
                                                 std::optional<std::string> nativeWaylandClient = std::nullopt);

protected:
    /// Offers one press to the handlers in installation order, until one takes it; true if one did.
    bool deliver(HotKeyID hotKeyID);

private:
    std::mutex lock_;
    HandlerRef nextHandler_ = 1;
    std::vector<std::pair<HandlerRef, PressHandler>> handlers_;
};

}  // namespace vexo::platform
