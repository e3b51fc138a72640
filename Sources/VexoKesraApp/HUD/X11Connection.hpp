#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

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
    /// The class half of WM_CLASS; empty when the window has none.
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
    /// The window manager's frame, in pixels on each side (`_NET_FRAME_EXTENTS`).
    struct FrameExtents {
        std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const FrameExtents&) const = default;
    };
    /// The frame the window manager would put around `window` before it maps it: asked for with
    /// `_NET_REQUEST_FRAME_EXTENTS` where the window manager lists that among what it supports,
    /// and waited for up to `limit`. None where it does not, or does not answer in time.
    std::optional<FrameExtents> requestFrameExtents(xcb_window_t window, std::chrono::milliseconds limit);

    /// Selects property changes of the root window (for `_NET_ACTIVE_WINDOW`).
    void watchRootProperties();
    void flush();

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root, bool owned);
    /// Sends the window manager a client message of `type` about `window` (through the root window).
    void messageWindowManager(xcb_window_t window, const char* type, std::array<std::uint32_t, 5> data);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    bool owned_;
    std::map<std::string, xcb_atom_t> atoms_;
};

}  // namespace vexo
