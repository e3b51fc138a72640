/*
 * Wraps one XCB connection and a root window for desktop queries and window-manager requests.
 * `open` makes a connection that the object disconnects when it is destroyed, while `borrowQt`
 * reuses Qt's connection and leaves it open. Blocking helpers wait for each reply on the spot.
 * `readProperty` and `internAtom` instead queue handlers by request sequence in `awaited_`, and
 * `dispatchReplies` and `waitForReplies` answer them in request order. `listen` watches the socket
 * with a QSocketNotifier whose `readAvailable` drains events, then queued replies, then events
 * read along with those replies; `atoms_` caches interned atoms for both paths.
 */
#include "VexoKesraApp/Desktop/X11Connection.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include <xcb/xcbext.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <qguiapplication_platform.h>

#include "VexoKit/System/XcbTextProperty.hpp"

namespace vexo {

namespace {

// Steps through the setup's roots to the numbered screen; a number past the last screen gives no
// window, which both openers treat as failure.
xcb_window_t rootOf(xcb_connection_t* connection, int screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::optional<std::string>& display) {
    int screenNumber = 0;
    // Without a display name XCB uses the DISPLAY environment variable; `screenNumber` receives
    // the screen that the name selects.
    xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
    if (connection == nullptr) return nullptr;
    // XCB reports a failed connect as an error state on a non-null connection, and that connection
    // must still be freed.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = rootOf(connection, screenNumber);
    if (root == XCB_WINDOW_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Owned, so the destructor disconnects it.
    return std::unique_ptr<X11Connection>(new X11Connection(connection, root, true));
}

std::unique_ptr<X11Connection> X11Connection::borrowQt() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return nullptr;
    // Null when Qt runs on a platform other than xcb.
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    xcb_connection_t* connection = x11->connection();
    // Qt's connection is paired with screen 0's root.
    const xcb_window_t root = rootOf(connection, 0);
    if (root == XCB_WINDOW_NONE) return nullptr;
    // Not owned: Qt's connection stays open when this object is destroyed.
    return std::unique_ptr<X11Connection>(new X11Connection(connection, root, false));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root, bool owned)
    : connection_(connection), root_(root), owned_(owned) {}

X11Connection::~X11Connection() {
    // The notifier goes first, so it never watches a socket that is already closed.
    notifier_.reset();
    if (owned_) xcb_disconnect(connection_);
}

bool X11Connection::hasError() const { return xcb_connection_has_error(connection_) != 0; }

int X11Connection::fileDescriptor() const { return xcb_get_file_descriptor(connection_); }

xcb_atom_t X11Connection::atom(const char* name) {
    if (const auto found = atoms_.find(name); found != atoms_.end()) return found->second;
    const auto reply = ownXcb(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    // A failed request caches nothing and returns XCB_ATOM_NONE, so a later call asks again.
    if (reply) atoms_.emplace(name, value);
    return value;
}

std::optional<xcb_window_t> X11Connection::activeWindow() {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Asks for one 32-bit item; a missing property, another format or fewer than 4 bytes give
    // none.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return window == XCB_WINDOW_NONE ? std::nullopt : std::optional<xcb_window_t>(window);
}

std::optional<std::uint32_t> X11Connection::windowPID(xcb_window_t window) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // Unlike in `activeWindow`, a value of 0 is returned as it is.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::string X11Connection::windowClass(xcb_window_t window) {
    return XcbTextProperty::windowClass(connection_, window);
}

std::vector<xcb_atom_t> X11Connection::atoms(xcb_window_t window, const char* property) {
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return {values, values + count};
}

void X11Connection::withdrawTakeFocus(xcb_window_t window) {
    std::vector<xcb_atom_t> protocols = atoms(window, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = atom("WM_TAKE_FOCUS");
    const auto end = std::remove(protocols.begin(), protocols.end(), takeFocus);
    // Nothing is written when WM_TAKE_FOCUS was absent; otherwise the remaining protocols replace
    // the property, and the request is left unflushed.
    if (end == protocols.end()) return;
    protocols.erase(end, protocols.end());
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(protocols.size()), protocols.data());
}

void X11Connection::changeHints(xcb_window_t window, const std::function<void(std::array<std::uint32_t, 9>&)>& change) {
    // WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask,
    // window group.
    std::array<std::uint32_t, 9> hints{};
    // Reads at most 9 values; missing ones stay zero, so a window without WM_HINTS gets an
    // all-zero record before `change` runs.
    const auto reply = ownXcb(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr));
    if (reply && reply->format == 32) {
        const auto count = std::min<std::size_t>(
            hints.size(), static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(std::uint32_t));
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        std::copy(values, values + count, hints.begin());
    }
    change(hints);
    // The whole 9-value record replaces the property, so fields that `change` leaves alone are
    // written back as they were read.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
}

void X11Connection::setInputHint(xcb_window_t window, bool input) {
    constexpr std::uint32_t inputHint = 1;
    changeHints(window, [input](std::array<std::uint32_t, 9>& hints) {
        // Flag bit 1 marks the input field as set.
        hints[0] |= inputHint;
        hints[1] = input ? 1 : 0;
    });
}

void X11Connection::setGroupLeader(xcb_window_t window, xcb_window_t leader) {
    constexpr std::uint32_t windowGroupHint = 1u << 6;
    changeHints(window, [leader](std::array<std::uint32_t, 9>& hints) {
        // Bit 6 marks the window-group field, which is the ninth value.
        hints[0] |= windowGroupHint;
        hints[8] = leader;
    });
    // The leader is also written to WM_CLIENT_LEADER as a single window.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW, 32, 1,
                        &leader);
}

std::optional<HUDGeometryCalculator::Rect> X11Connection::viewableBounds(xcb_window_t window) {
    const auto attributes =
        ownXcb(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Only a viewable window has bounds; an unmapped one, or one under an unmapped parent, gives
    // none.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    const auto geometry = ownXcb(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) return std::nullopt;
    // The position comes from translating the window's origin into root coordinates, so it holds
    // for a reparented window too; the size comes from its geometry, border excluded.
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
    // Sent to the root with the substructure masks so that the window manager receives the message
    // about `window`; unused data words stay zero.
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void X11Connection::requestState(xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second) {
    // Action 1 adds and 0 removes; the fourth word marks the request as coming from an
    // application.
    messageWindowManager(window, "_NET_WM_STATE", {add ? 1U : 0U, first, second, 1 /* from an application */});
}

void X11Connection::requestDesktop(xcb_window_t window, std::uint32_t desktop) {
    // The second word gives the source as an application.
    messageWindowManager(window, "_NET_WM_DESKTOP", {desktop, 1});
}

void X11Connection::requestActivationAsPager(xcb_window_t window) {
    // Source 2 stands for a pager, with the current time and no requesting window.
    messageWindowManager(window, "_NET_ACTIVE_WINDOW", {2 /* from a pager */, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
}

void X11Connection::requestFrameExtents(xcb_window_t window) {
    messageWindowManager(window, "_NET_REQUEST_FRAME_EXTENTS", {});
}

void X11Connection::awaitReply(unsigned int sequence, std::function<void(void*)> handler) {
    // `dispatchReplies` and `waitForReplies` match replies in queue order, so entries must be
    // pushed in the order their requests were sent.
    awaited_.push_back({sequence, std::move(handler)});
}

void X11Connection::readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t length,
                                 std::function<void(PropertyReply)> handler) {
    // Not flushed here; the request goes out at the next flush, such as the one in
    // `dispatchReplies` or `waitForReplies`.
    const auto cookie = xcb_get_property(connection_, 0, window, property, type, 0, length);
    awaitReply(cookie.sequence, [handler = std::move(handler)](void* reply) {
        handler(ownXcb(static_cast<xcb_get_property_reply_t*>(reply)));
    });
}

void X11Connection::internAtom(const std::string& name, std::function<void(xcb_atom_t)> handler) {
    if (const auto found = atoms_.find(name); found != atoms_.end()) {
        // A cached atom calls the handler at once, before this method returns.
        handler(found->second);
        return;
    }
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    awaitReply(cookie.sequence, [this, name, handler = std::move(handler)](void* raw) {
        const auto reply = ownXcb(static_cast<xcb_intern_atom_reply_t*>(raw));
        const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        // XCB_ATOM_NONE is passed on but never cached.
        if (value != XCB_ATOM_NONE) atoms_.emplace(name, value);
        handler(value);
    });
}

void X11Connection::dispatchReplies() {
    // Only the front entry is handled each round, so a reply that came early waits behind an
    // earlier unanswered one and request order is kept.
    while (!awaited_.empty()) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Answers at once: 1 with the reply (null for an error; on a broken connection too), 0
        // while it has not come.
        if (xcb_poll_for_reply(connection_, awaited_.front().sequence, &reply, &error) == 0) break;
        // The error itself is discarded; its handler sees only the null reply.
        std::free(error);
        // The entry is popped before its handler runs, so requests that the handler queues land
        // behind the rest.
        const auto handler = std::move(awaited_.front().handler);
        awaited_.pop_front();
        handler(reply);
    }
    // Sends whatever the handlers requested.
    xcb_flush(connection_);
}

void X11Connection::waitForReplies() {
    // Requests must be sent before blocking, or the wait could never end.
    xcb_flush(connection_);
    while (!awaited_.empty()) {
        xcb_generic_error_t* error = nullptr;
        // Blocks until the front reply or its error arrives.
        void* reply = xcb_wait_for_reply(connection_, awaited_.front().sequence, &error);
        std::free(error);
        const auto handler = std::move(awaited_.front().handler);
        awaited_.pop_front();
        handler(reply);
        // Handlers may queue new requests, and this loop then waits for those too.
        xcb_flush(connection_);
    }
    // Events that came while it waited wake no socket notifier.
    if (listener_) readAvailable();
}

void X11Connection::listen(std::function<void(const xcb_generic_event_t&)> event) {
    // Replaces any earlier listener; the notifier is created once and kept.
    listener_ = std::move(event);
    if (notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(fileDescriptor(), QSocketNotifier::Read);
    // The lambda captures `this`, which is safe only because this object owns the notifier and
    // resets it first in the destructor.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readAvailable(); });
}

void X11Connection::readAvailable() {
    const auto deliver = [this](xcb_generic_event_t* raw) {
        const auto event = ownXcb(raw);
        // The event is freed once the listener returns, so the listener must not keep the
        // reference.
        if (listener_) listener_(*event);
    };
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) deliver(event);
    // Replies read while events were polled are handed to their handlers here.
    dispatchReplies();
    // The replies were read with the events sent after them, which wake no socket notifier.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) deliver(event);
    // Pushes out requests that listeners or handlers queued.
    xcb_flush(connection_);
    // A broken connection stays silent from now on.
    if (hasError() && notifier_) notifier_->setEnabled(false);
}

std::vector<std::uint32_t> X11Connection::values(const xcb_get_property_reply_t* reply) {
    // Nothing without a reply or with a format other than 32.
    if (reply == nullptr || reply->format != 32) return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The byte count is divided into 32-bit values, and stray trailing bytes are dropped.
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply)) / sizeof(std::uint32_t);
    return {first, first + count};
}

void X11Connection::watchRootProperties() {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Sets the whole event mask that this client holds on the root, replacing any mask set earlier
    // through this connection.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

void X11Connection::flush() { xcb_flush(connection_); }

}  // namespace vexo
