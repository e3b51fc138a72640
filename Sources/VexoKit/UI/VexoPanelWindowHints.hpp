#pragma once

class QWidget;

namespace vexo {

/// Desktop hints of a floating panel on X11 (EWMH `_NET_WM_STATE`): on every desktop (sticky),
/// kept off the task bar and the pager. Set on the panel's native window before it is first
/// shown; the window manager reads them when it maps the window. Elsewhere (Wayland, offscreen)
/// nothing happens.
struct VexoPanelWindowHints {
    static void applyBeforeFirstShow(QWidget& window);
};

}  // namespace vexo
