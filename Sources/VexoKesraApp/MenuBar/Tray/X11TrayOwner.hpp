#pragma once

#include <optional>
#include <string>

#include <xcb/xcb.h>

namespace vexo {

class X11Connection;

/// The XEmbed tray of an X display: the window that owns the `_NET_SYSTEM_TRAY_S<n>` selection
/// of the connection's screen, and the program behind it.
class X11TrayOwner {
public:
    /// The selection's atom for the connection's screen.
    static xcb_atom_t selection(X11Connection& x11);
    /// The tray's window; none without a tray.
    static std::optional<xcb_window_t> window(X11Connection& x11);
    /// The tray's program: the name of the process its window names (`_NET_WM_PID`), else the
    /// window's class; none without a tray or either.
    static std::optional<std::string> program(X11Connection& x11);
};

}  // namespace vexo
