/*
 * Answers the HUD's window queries from the X11 active window through one connection, opened
 * lazily and opened again once broken. `frontmostApplication` gives the window's pid (0 when
 * unknown) and class name. `onScreenWindows` gives no list without a connection. It gives an empty
 * list when the active window is missing, not viewable or without a pid. Otherwise it gives one
 * `Window` whose bounds are turned into y-up coordinates.
 */
#include "VexoKesraApp/HUD/X11HUDWindowList.hpp"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "VexoKesraApp/Desktop/X11Connection.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

X11HUDWindowList::X11HUDWindowList(std::optional<std::string> display) : display_(std::move(display)) {}

X11HUDWindowList::~X11HUDWindowList() = default;

X11Connection* X11HUDWindowList::connection() {
    // This is null when opening fails, and every caller checks for that.
    if (!connection_ || connection_->hasError()) connection_ = X11Connection::open(display_);
    return connection_.get();
}

std::optional<HUDWindowList::Application> X11HUDWindowList::frontmostApplication() {
    auto* x11 = connection();
    if (x11 == nullptr) return std::nullopt;
    const auto window = x11->activeWindow();
    if (!window) return std::nullopt;
    const auto pid = x11->windowPID(*window);
    std::string name = x11->windowClass(*window);
    // A missing pid becomes 0 and an empty class becomes an absent name.
    return Application{pid ? static_cast<std::int32_t>(*pid) : 0,
                       name.empty() ? std::nullopt : std::optional<std::string>(std::move(name))};
}

std::optional<std::vector<HUDWindowList::Window>> X11HUDWindowList::onScreenWindows() {
    auto* x11 = connection();
    if (x11 == nullptr) return std::nullopt;
    std::vector<Window> windows;
    const auto active = x11->activeWindow();
    // An empty list, unlike no list, means the display answered but no window qualifies.
    if (!active) return windows;
    const auto bounds = x11->viewableBounds(*active);
    const auto pid = x11->windowPID(*active);
    if (!bounds || !pid) return windows;
    const auto states = x11->atoms(*active, "_NET_WM_STATE");
    const auto types = x11->atoms(*active, "_NET_WM_WINDOW_TYPE");
    // An atom that failed to intern comes back NONE and must match nothing.
    const auto has = [](const std::vector<xcb_atom_t>& list, xcb_atom_t value) {
        return value != XCB_ATOM_NONE && std::find(list.begin(), list.end(), value) != list.end();
    };
    Window window;
    window.ownerPID = static_cast<std::int32_t>(*pid);
    // Desktop and dock windows get layer 1; every other window gets 0.
    window.layer = has(types, x11->atom("_NET_WM_WINDOW_TYPE_DESKTOP")) || has(types, x11->atom("_NET_WM_WINDOW_TYPE_DOCK"))
                       ? 1
                       : 0;
    // Root-window pixels to Qt's device-independent coordinates, then to y-up ones.
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Root pixels are divided by the primary screen's ratio for every window, so a 2000 × 1000
    // window at ratio 2 becomes 1000 × 500. Without a primary screen, or with a ratio that is not
    // positive, pixels are taken as they are.
    const double ratio = primary != nullptr && primary->devicePixelRatio() > 0 ? primary->devicePixelRatio() : 1.0;
    const VexoScreenRect yUp = VexoScreenCoordinates::fromQt(
        QRectF(bounds->x / ratio, bounds->y / ratio, bounds->width / ratio, bounds->height / ratio));
    window.bounds = {yUp.x, yUp.y, yUp.width, yUp.height};
    window.isFullScreen = has(states, x11->atom("_NET_WM_STATE_FULLSCREEN"));
    windows.push_back(window);
    return windows;
}

}  // namespace vexo
