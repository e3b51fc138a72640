/*
 * Reads and changes the `_NET_WM_STATE` hints of a top-level window over Qt's own XCB connection.
 * Each call looks up the connection and interns its atoms afresh, so nothing is cached between
 * calls. `set` first rewrites the window's property to add or drop the hint. If the window is
 * visible, it then sends the client message to the window's root window, and it flushes at the
 * end. `has` only reads the property back.
 */
#include "VexoKit/UI/VexoX11WindowState.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

namespace {

// Null when there is no QGuiApplication or the platform is not X11, because the X11 native
// interface is then absent.
xcb_connection_t* connection() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// With only_if_exists 0 the server creates a missing atom; a failed reply gives XCB_ATOM_NONE,
// which `set` takes as a reason to do nothing.
xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Offset and length count 4-byte units, so at most 1024 atoms are read. The value length is in
// bytes, so 12 bytes give 3 atoms. A missing property, or one not of type ATOM in format 32, gives
// an empty list.
std::vector<xcb_atom_t> states(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    std::vector<xcb_atom_t> atoms;
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return atoms;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    return atoms;
}

// The geometry reply names the root window of the window's screen, which is where the client
// message must go.
xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

bool VexoX11WindowState::isAvailable() { return connection() != nullptr; }

void VexoX11WindowState::set(QWidget& window, std::string_view state, bool enabled) {
    xcb_connection_t* c = connection();
    // Only a top-level window carries window-manager state; anything else is ignored.
    if (!c || !window.isWindow()) return;
    // `winId()` makes the widget a native window if it is not one yet, so the property has an X
    // window to live on.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hint = atom(c, "_NET_WM_STATE_" + std::string(state));
    if (property == XCB_ATOM_NONE || hint == XCB_ATOM_NONE) return;

    // The property, for a window the window manager has not taken yet (and read again at map).
    std::vector<xcb_atom_t> atoms = states(c, id, property);
    const bool present = std::find(atoms.begin(), atoms.end(), hint) != atoms.end();
    // The property is written only when the hint must be added or dropped. Replace mode writes the
    // whole list back, so the other hints stay, and the hint is never added twice.
    if (enabled != present) {
        if (enabled) {
            atoms.push_back(hint);
        } else {
            std::erase(atoms, hint);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    // The request, for a window the window manager already manages.
    if (window.windowHandle() && window.windowHandle()->isVisible()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = property;
        // EWMH action values: 1 is add and 0 is remove, matching `enabled`.
        message.data.data32[0] = enabled ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = hint;
        message.data.data32[2] = 0;
        // The source indication 1 tells the window manager that the request comes from a normal
        // application.
        message.data.data32[3] = 1;  // from an application
        const xcb_window_t root = rootOf(c, id);
        if (root != XCB_WINDOW_NONE) {
            // EWMH asks for these two masks, so the window manager, which selects substructure
            // redirect on the root, receives the event.
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        }
    }
    // Flushes even when no event was sent, so a property change leaves at once.
    xcb_flush(c);
}

bool VexoX11WindowState::has(const QWidget& window, std::string_view state) {
    xcb_connection_t* c = connection();
    if (!c || !window.isWindow() || !window.windowHandle()) return false;
    // Unlike `set`, this never creates a native window: with no window handle yet the answer is
    // false.
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    const xcb_atom_t hint = atom(c, "_NET_WM_STATE_" + std::string(state));
    const auto atoms = states(c, id, atom(c, "_NET_WM_STATE"));
    return std::find(atoms.begin(), atoms.end(), hint) != atoms.end();
}

}  // namespace vexo
