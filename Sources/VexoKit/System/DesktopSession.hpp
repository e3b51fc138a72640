#pragma once

#include <optional>
#include <string>

namespace vexo::platform {

/// What kind of desktop session this process runs in.
struct DesktopSession {
    /// The X display the application's X11 work goes through ($DISPLAY), or none when there is
    /// none. Under a Wayland session this is XWayland's display: there an X client places, stacks
    /// and reads its own windows and the other X clients' ones as on an X11 desktop, but sees the
    /// keyboard only while one of its own windows has the focus.
    static std::optional<std::string> x11Display();
    /// Whether the session is a Wayland one: $WAYLAND_DISPLAY set, or $XDG_SESSION_TYPE "wayland".
    static bool isWaylandSession();
};

}  // namespace vexo::platform
