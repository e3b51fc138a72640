#pragma once

#include <string_view>

class QWidget;

namespace vexo {

/// The window manager's state hints of a top-level window (EWMH `_NET_WM_STATE`: "SKIP_TASKBAR",
/// "SKIP_PAGER", "STICKY", "BELOW", "ABOVE"…), set and cleared from the application's side. A
/// window not mapped yet carries the hint in its property, which the window manager reads when
/// it takes the window; a mapped one asks the window manager with the standard client message.
/// Outside an X11 session nothing happens.
struct VexoX11WindowState {
    /// `state` is the hint's name without the "_NET_WM_STATE_" prefix, e.g. "SKIP_TASKBAR".
    static void set(QWidget& window, std::string_view state, bool enabled);
    /// Whether the window's `_NET_WM_STATE` property holds the hint now; false outside X11.
    static bool has(const QWidget& window, std::string_view state);
    /// True when the application runs on an X11 display.
    static bool isAvailable();
};

}  // namespace vexo
