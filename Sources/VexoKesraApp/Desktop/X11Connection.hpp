#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"
#include "VexoKit/System/XcbReply.hpp"

class QSocketNotifier;

namespace vexo {

/// One connection to the X server with the few EWMH reads and requests the HUD needs: the active
/// window, a window's process and class, its state and type, its place on the root window, and
/// the window-manager messages that change a window's state; and the frame the window manager
/// would give a window not yet shown. Atoms are interned once.
class X11Connection {
public:
    /// A connection of its own to `display` ($DISPLAY when absent); none without a display.
    static std::unique_ptr<X11Connection> open(const std::optional<std::string>& display = std::nullopt);
    /// Qt's own connection, borrowed (not closed here); none unless the application runs on xcb.
    static std::unique_ptr<X11Connection> borrowQt();

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* raw() const { return connection_; }
    xcb_window_t root() const { return root_; }
    /// The connection broke (the server went away); every read then gives nothing.
    bool hasError() const;
    int fileDescriptor() const;

    xcb_atom_t atom(const char* name);

    /// `_NET_ACTIVE_WINDOW` of the root window; absent when none is active.
    std::optional<xcb_window_t> activeWindow();
    /// `_NET_WM_PID`.
    std::optional<std::uint32_t> windowPID(xcb_window_t window);
    /// The class half of WM_CLASS, read whole and decoded as its type says
    /// (`XcbTextProperty::windowClass`); empty when the window has none.
    std::string windowClass(xcb_window_t window);
    /// An ATOM-list property (`_NET_WM_STATE`, `_NET_WM_WINDOW_TYPE`, `_NET_SUPPORTED`), up to
    /// 1024 atoms.
    std::vector<xcb_atom_t> atoms(xcb_window_t window, const char* property);
    /// The window's rectangle on the root window (top-left coordinates); absent when the window
    /// is gone or not viewable.
    std::optional<HUDGeometryCalculator::Rect> viewableBounds(xcb_window_t window);

    /// Asks the window manager to add (or remove) states of a mapped window (`_NET_WM_STATE`).
    void requestState(xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE);
    /// Asks the window manager to put the window on a desktop (0xFFFFFFFF: on every desktop).
    void requestDesktop(xcb_window_t window, std::uint32_t desktop);
    /// Asks the window manager to activate a mapped window (raise it and give it the focus) as a
    /// pager does (`_NET_ACTIVE_WINDOW`, source 2), which no focus-stealing prevention holds back.
    void requestActivationAsPager(xcb_window_t window);
    /// Asks the window manager to tell the frame it will put around `window`, before it maps it
    /// (`_NET_REQUEST_FRAME_EXTENTS`); it answers by setting the window's `_NET_FRAME_EXTENTS`.
    void requestFrameExtents(xcb_window_t window);

    /// Reads without waiting, on a connection of its own (`open`): the handler gets the reply
    /// (null for an error or a broken connection) once it came, from the main loop (`listen`) or
    /// from `waitForReplies`; handlers run in the order of the requests.
    using PropertyReply = XcbReply<xcb_get_property_reply_t>;
    void readProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t length,
                      std::function<void(PropertyReply)> handler);
    /// `name`'s atom to `handler`: at once when it was interned before, else once the server
    /// answers (`XCB_ATOM_NONE` on failure).
    void internAtom(const std::string& name, std::function<void(xcb_atom_t)> handler);
    /// Waits for every reply awaited, and for those the handlers ask for meanwhile: for the one
    /// read a caller cannot start without.
    void waitForReplies();
    /// Hands what the server sends to this connection's handlers as it comes: each event to
    /// `event`, each reply awaited to its handler. Stops when the connection breaks. Not for
    /// Qt's connection, which Qt reads. Neither handlers nor the listener may end the connection.
    void listen(std::function<void(const xcb_generic_event_t&)> event);

    /// Takes WM_TAKE_FOCUS out of the window's WM_PROTOCOLS: a window manager then never offers
    /// it the focus to take or leave. A window that never takes the focus (its WM_HINTS input
    /// false: ICCCM's no-input model) is then not one the window manager may pick and wait for
    /// when another window goes; one that takes it (input true) simply gets it.
    void withdrawTakeFocus(xcb_window_t window);
    /// Sets the input field of the window's WM_HINTS, keeping the rest: whether the window
    /// manager gives it the keyboard focus (when it activates the window, on a click).
    void setInputHint(xcb_window_t window, bool input);
    /// Puts the window in the group `leader` leads, for the window manager: the window group of
    /// its WM_HINTS (keeping the rest) and its WM_CLIENT_LEADER. A window that leads a group of
    /// its own (`leader` itself) stands apart from the application's other windows: it is no
    /// window manager's transient of theirs.
    void setGroupLeader(xcb_window_t window, xcb_window_t leader);

    /// Selects property changes of the root window (for `_NET_ACTIVE_WINDOW`).
    void watchRootProperties();
    void flush();

    /// The values of a 32-bit property's reply (CARDINAL, WINDOW, ATOM…); empty without one.
    static std::vector<std::uint32_t> values(const xcb_get_property_reply_t* reply);

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root, bool owned);
    /// Sends the window manager a client message of `type` about `window` (through the root window).
    void messageWindowManager(xcb_window_t window, const char* type, std::array<std::uint32_t, 5> data);
    /// Reads the window's WM_HINTS (all nine fields, zero where absent), lets `change` edit them
    /// and writes them back.
    void changeHints(xcb_window_t window, const std::function<void(std::array<std::uint32_t, 9>&)>& change);
    void awaitReply(unsigned int sequence, std::function<void(void*)> handler);
    /// Runs the handlers of the replies that came, in order, up to the first still awaited.
    void dispatchReplies();
    /// Everything read from the socket: events to the listener, replies to their handlers.
    void readAvailable();

    struct AwaitedReply {
        unsigned int sequence;
        std::function<void(void*)> handler;
    };

    xcb_connection_t* connection_;
    xcb_window_t root_;
    bool owned_;
    std::map<std::string, xcb_atom_t> atoms_;
    std::deque<AwaitedReply> awaited_;
    std::function<void(const xcb_generic_event_t&)> listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vexo
