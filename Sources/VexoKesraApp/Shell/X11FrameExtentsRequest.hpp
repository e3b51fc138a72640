#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include <xcb/xcb.h>

namespace vexo {

class X11Connection;

/// The frame the window manager will put around a window not yet shown, asked for without
/// waiting: on a connection of its own, the request (`_NET_REQUEST_FRAME_EXTENTS`) goes out where
/// the window manager lists it among what it supports, and its answer (the window's
/// `_NET_FRAME_EXTENTS`, which it sets) reaches `answered` from the main loop when it comes. The
/// connection closes once the answer came or the window manager turned out not to offer the
/// request; a window manager that never answers costs nothing but that connection.
class X11FrameExtentsRequest final : public QObject {
    Q_OBJECT

public:
    /// The frame, in pixels of the X screen on each side, as the window manager gives it.
    struct FrameExtents {
        std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const FrameExtents&) const = default;
    };

    /// Asks for `window`'s frame on `display` ($DISPLAY when absent); none without an X display.
    static std::unique_ptr<X11FrameExtentsRequest> start(xcb_window_t window,
                                                         std::function<void(const FrameExtents&)> answered,
                                                         const std::optional<std::string>& display = std::nullopt);
    ~X11FrameExtentsRequest() override;

    /// Still waiting for the window manager: not answered, not found unable to answer.
    bool isWaiting() const { return x11_ != nullptr && !over_; }

private:
    X11FrameExtentsRequest(std::unique_ptr<X11Connection> connection, xcb_window_t window,
                           std::function<void(const FrameExtents&)> answered);
    void ask();
    void readExtents();
    /// Ends the request; its connection closes from the main loop, outside the connection's own
    /// handlers.
    void end();

    std::unique_ptr<X11Connection> x11_;
    xcb_window_t window_;
    std::function<void(const FrameExtents&)> answered_;
    xcb_atom_t supportedAtom_ = XCB_ATOM_NONE;
    xcb_atom_t requestAtom_ = XCB_ATOM_NONE;
    xcb_atom_t extentsAtom_ = XCB_ATOM_NONE;
    bool over_ = false;
};

}  // namespace vexo
