#pragma once

#include <optional>
#include <string>

namespace vexo::platform {

/// What kind of desktop session this process runs in.
struct DesktopSession {
    /// The X display to use ($DISPLAY), or none when there is none or the session is a Wayland
    /// one ($WAYLAND_DISPLAY set, or $XDG_SESSION_TYPE "wayland"): there an X client sees the
    /// keyboard only while one of its own windows has the focus.
    static std::optional<std::string> x11Display();
    /// Whether the session is a Wayland one: $WAYLAND_DISPLAY set, or $XDG_SESSION_TYPE "wayland".
    static bool isWaylandSession();
};

}  // namespace vexo::platform
