#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "VexoKit/System/HotKeyService.hpp"

namespace vexo::platform {

/// Hot keys as the desktop portal's global shortcuts (`org.freedesktop.portal.GlobalShortcuts`),
/// the way a Wayland desktop grants them. The service keeps its combinations as one set: it opens
/// a portal session and binds the whole set there, each shortcut with its preferred trigger
/// ("CTRL+ALT+h") and description, and hands each `Activated` of one of them to the press
/// handlers. The desktop may show the set to the user, who may change or refuse the triggers.
///
/// A registration answers at once. The set is bound on the service's own thread once no change
/// has come for `settleDelay`, so the registrations made together become one bind; each later
/// change binds the whole set again in a fresh session (the previous one closed). A key without
/// a trigger, or a combination the service holds already, is refused.
///
/// Where the portal offers no global shortcuts (no session bus, no portal, a portal without the
/// interface), `report` is told why, once, and every registration goes to `fallback`, or is
/// refused without one; for a native Wayland client the report ends with its note (`Options`).
class PortalHotKeyService final : public HotKeyService {
public:
    struct Options {
        /// The session bus; none: the session's own.
        std::optional<std::string> busAddress;
        std::shared_ptr<HotKeyService> fallback;
        /// Set when the program runs as a native Wayland client: none of its windows is an X
        /// window, so no X11 grab can see a key. The text (why it runs as one, or how the keys
        /// come back) ends the report.
        std::optional<std::string> nativeWaylandClient;
        Report report;
        std::chrono::milliseconds settleDelay{50};
        /// The longest wait for one answer of the portal (its first answer included: a
        /// registration waits for it).
        std::chrono::milliseconds callTimeout{5000};
        /// The application's name for the portal: its desktop entry's.
        std::string applicationID = "vexokesra";
    };

    explicit PortalHotKeyService(Options options);
    /// Closes the session and waits for the service's thread.
    ~PortalHotKeyService() override;
    PortalHotKeyService(const PortalHotKeyService&) = delete;
    PortalHotKeyService& operator=(const PortalHotKeyService&) = delete;

    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t carbonModifiers, HotKeyID hotKeyID,
                                            const std::string& description) override;
    void unregisterHotKey(HotKeyRef hotKey) override;

    /// The portal's trigger of the Mac key with the Carbon modifiers: the modifiers CTRL (Command),
    /// ALT (Option), SHIFT and LOGO (Control), then the key's name ("CTRL+ALT+h"); none for a
    /// key without a name here.
    static std::optional<std::string> preferredTrigger(std::uint32_t keyCode, std::uint32_t carbonModifiers);
    /// The shortcut's id in the session, stable from run to run so the desktop keeps the user's
    /// choice: "vexo-" and the trigger in lower case with "-" between its parts ("vexo-ctrl-alt-h").
    static std::string shortcutID(const std::string& trigger);

private:
    class Portal;
    std::unique_ptr<Portal> portal_;
};

}  // namespace vexo::platform
