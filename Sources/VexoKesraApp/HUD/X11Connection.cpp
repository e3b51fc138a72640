/*
 * Wraps an xcb connection and the root window of its screen. The connection is either opened here
 * and closed by the destructor, or borrowed from Qt and left open. Each property read sends one
 * request and waits for its reply, which `ownXcb` holds in a smart pointer. Atom names are
 * interned on first use and cached in `atoms_`. Window-manager requests are client messages sent
 * to the root window, which xcb buffers until `flush` or the next reply round trip.
 * `requestFrameExtents` combines these: it checks `_NET_SUPPORTED`, sends the request, then reads
 * the property until a deadline.
 */
#include "VexoKesraApp/HUD/X11Connection.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

namespace {

// Walks the setup's screen list up to `screenNumber` and gives NONE when that is past the last
// screen, such as screen 2 on a server with one screen.
xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::optional<std::string>& display) {
    int screenNumber = 0;
    // `screenNumber` receives the screen named by the display string, so ":0.1" gives 1.
    xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
    if (connection == nullptr) return nullptr;
    // A failed connect comes back as a connection in an error state, and it still has to be freed
    // with `xcb_disconnect`.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = rootOf(connection, screenNumber);
    if (root == XCB_WINDOW_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, root, true));
}

std::unique_ptr<X11Connection> X11Connection::borrowQt() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    xcb_connection_t* connection = x11->connection();
    // Qt's connection is taken to be on screen 0, so this uses the root of its first screen.
    const xcb_window_t root = rootOf(connection, 0);
    if (root == XCB_WINDOW_NONE) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(connection, root, false));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root, bool owned)
    : connection_(connection), root_(root), owned_(owned) {}

X11Connection::~X11Connection() {
    if (owned_) xcb_disconnect(connection_);
}

bool X11Connection::hasError() const { return xcb_connection_has_error(connection_) != 0; }

int X11Connection::fileDescriptor() const { return xcb_get_file_descriptor(connection_); }

xcb_atom_t X11Connection::atom(const char* name) {
    // A cached atom costs no round trip. Only successful interns are cached, so a failed one gives
    // NONE now and is asked for again on the next call.
    if (const auto found = atoms_.find(name); found != atoms_.end()) return found->second;
    const auto reply = ownXcb(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (reply) atoms_.emplace(name, value);
    return value;
}

std::optional<xcb_window_t> X11Connection::activeWindow() {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Format 32 and at least 4 bytes guarantee a whole window id before it is read; a root without
    // the property gives length 0.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The property may hold None (0), which counts as no active window.
    return window == XCB_WINDOW_NONE ? std::nullopt : std::optional<xcb_window_t>(window);
}

std::optional<std::uint32_t> X11Connection::windowPID(xcb_window_t window) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::string X11Connection::windowClass(xcb_window_t window) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply || reply->format != 8) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string value(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    // WM_CLASS holds the instance and then the class, each ending in a null: "konsole\0Konsole\0"
    // gives "Konsole". Without a null there is no class part.
    const auto split = value.find('\0');
    if (split == std::string::npos) return {};
    std::string name = value.substr(split + 1);
    // Drops the class's own terminator and anything after it.
    if (const auto end = name.find('\0'); end != std::string::npos) name.resize(end);
    return name;
}

std::vector<xcb_atom_t> X11Connection::atoms(xcb_window_t window, const char* property) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the atom count; asking for 1024 longs
    // caps it at 1024 atoms.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return {values, values + count};
}

std::optional<HUDGeometryCalculator::Rect> X11Connection::viewableBounds(xcb_window_t window) {
    const auto attributes =
        ownXcb(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // VIEWABLE needs the window and all its ancestors mapped.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    // The geometry's x and y are relative to the parent, often a window-manager frame, so only its
    // width and height are used. The origin comes from translating (0, 0) into root coordinates.
    const auto geometry = ownXcb(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) return std::nullopt;
    const auto origin = ownXcb(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!origin) return std::nullopt;
    return HUDGeometryCalculator::Rect{static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                                       static_cast<double>(geometry->width), static_cast<double>(geometry->height)};
}

void X11Connection::messageWindowManager(xcb_window_t window, const char* type, std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(type);
    std::copy(data.begin(), data.end(), event.data.data32);
    // Sending to the root with SubstructureRedirect and SubstructureNotify, and no propagation, is
    // how EWMH addresses the window manager.
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void X11Connection::requestState(xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second) {
    // `data[0]` is 1 to add and 0 to remove, followed by up to two states and then the source
    // indication.
    messageWindowManager(window, "_NET_WM_STATE", {add ? 1U : 0U, first, second, 1 /* from an application */});
}

void X11Connection::requestDesktop(xcb_window_t window, std::uint32_t desktop) {
    // `data[1]` is source 1, a normal application.
    messageWindowManager(window, "_NET_WM_DESKTOP", {desktop, 1});
}

void X11Connection::requestActivationAsPager(xcb_window_t window) {
    // The data are the source, a CurrentTime timestamp, and None as the caller's own active
    // window.
    messageWindowManager(window, "_NET_ACTIVE_WINDOW", {2 /* from a pager */, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
}

std::optional<X11Connection::FrameExtents> X11Connection::requestFrameExtents(xcb_window_t window,
                                                                              std::chrono::milliseconds limit) {
    // Asking a window manager that does not advertise the request would only wait out the whole
    // limit for a property nobody sets.
    const auto supported = atoms(root_, "_NET_SUPPORTED");
    if (std::find(supported.begin(), supported.end(), atom("_NET_REQUEST_FRAME_EXTENTS")) == supported.end()) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Empty data sends five zeros.
    messageWindowManager(window, "_NET_REQUEST_FRAME_EXTENTS", {});
    // The window manager answers by setting the property; each read is a round trip, so the first
    // follows the request.
    while (true) {
        const auto reply = ownXcb(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        // Four CARDINALs make 16 bytes, in the order left, right, top, bottom.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            return FrameExtents{values[0], values[1], values[2], values[3]};
        }
        // A broken connection ends the wait at once. Otherwise reads repeat about every 5 ms plus
        // a round trip until `limit` has passed.
        if (hasError() || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void X11Connection::watchRootProperties() {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // This sets this client's event mask on the root to property changes only. Flushing sends it
    // now, because no reply will follow to push it out.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

void X11Connection::flush() { xcb_flush(connection_); }

}  // namespace vexo
