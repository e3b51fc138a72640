/*
 * Writes the EWMH sticky, skip-taskbar and skip-pager states and an all-desktops number onto a
 * widget's X11 window, using Qt's own XCB connection. Each atom is interned with a blocking round
 * trip. The requests are flushed before returning, so the window manager already has them when the
 * window is first mapped.
 */
#include "VexoKit/UI/VexoPanelWindowHints.hpp"

#include <array>
#include <cstdlib>
#include <vector>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace vexo {
namespace {

// Interns with only_if_exists set to 0, so a missing atom is created. A failed request yields
// XCB_ATOM_NONE, and the caller releases the reply with free.
xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

}  // namespace

void VexoPanelWindowHints::applyBeforeFirstShow(QWidget& window) {
    auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    // winId creates the native window when there is none yet, which is why this can run before the
    // first show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt keeps the states it does not manage itself when it maps the window.
    std::vector<xcb_atom_t> states;
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        // A state whose atom cannot be interned is simply left out.
        if (const xcb_atom_t a = internedAtom(connection, name); a != XCB_ATOM_NONE) states.push_back(a);
    }
    const xcb_atom_t netWmState = internedAtom(connection, "_NET_WM_STATE");
    // Without _NET_WM_STATE the desktop number is not written either.
    if (netWmState == XCB_ATOM_NONE) return;
    // Append mode adds to the states the property already holds; an empty list adds nothing.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    // Qt's desktop number: all desktops.
    const xcb_atom_t netWmDesktop = internedAtom(connection, "_NET_WM_DESKTOP");
    if (netWmDesktop != XCB_ATOM_NONE) {
        const std::uint32_t all = 0xFFFFFFFF;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    }
    xcb_flush(connection);
}

}  // namespace vexo
