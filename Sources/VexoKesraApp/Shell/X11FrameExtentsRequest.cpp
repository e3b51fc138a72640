/*
 * Runs the frame-extents exchange entirely through callbacks on a private X connection. The
 * constructor installs a property-change listener and interns three atoms; the reply for the last
 * calls ask, which checks the root's _NET_SUPPORTED list and sends the request. A later
 * PropertyNotify for the window's _NET_FRAME_EXTENTS leads to readExtents and answered. over_ is
 * the shared stop flag: once end sets it, events and late replies are ignored.
 */
#include "VexoKesraApp/Shell/X11FrameExtentsRequest.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <QTimer>

#include "VexoKesraApp/Desktop/X11Connection.hpp"

namespace vexo {

std::unique_ptr<X11FrameExtentsRequest> X11FrameExtentsRequest::start(xcb_window_t window,
                                                                      std::function<void(const FrameExtents&)> answered,
                                                                      const std::optional<std::string>& display) {
    auto connection = X11Connection::open(display);
    if (!connection) return nullptr;
    // The constructor is private, so make_unique cannot reach it and the pointer is built with
    // new.
    return std::unique_ptr<X11FrameExtentsRequest>(
        new X11FrameExtentsRequest(std::move(connection), window, std::move(answered)));
}

X11FrameExtentsRequest::X11FrameExtentsRequest(std::unique_ptr<X11Connection> connection, xcb_window_t window,
                                               std::function<void(const FrameExtents&)> answered)
    : x11_(std::move(connection)), window_(window), answered_(std::move(answered)) {
    x11_->listen([this](const xcb_generic_event_t& event) {
        // Clearing the high bit of response_type, which marks events sent by another client,
        // leaves the bare event code to compare.
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY || over_) return;
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == window_ && notify.atom == extentsAtom_ && notify.state == XCB_PROPERTY_NEW_VALUE) {
            readExtents();
        }
    });
    x11_->internAtom("_NET_SUPPORTED", [this](xcb_atom_t atom) { supportedAtom_ = atom; });
    x11_->internAtom("_NET_REQUEST_FRAME_EXTENTS", [this](xcb_atom_t atom) { requestAtom_ = atom; });
    // The last of the three: all are known by now.
    x11_->internAtom("_NET_FRAME_EXTENTS", [this](xcb_atom_t atom) {
        extentsAtom_ = atom;
        ask();
    });
    x11_->flush();
}

X11FrameExtentsRequest::~X11FrameExtentsRequest() = default;

void X11FrameExtentsRequest::ask() {
    // An atom still at XCB_ATOM_NONE means its interning gave nothing, and the request ends
    // without asking.
    if (supportedAtom_ == XCB_ATOM_NONE || requestAtom_ == XCB_ATOM_NONE || extentsAtom_ == XCB_ATOM_NONE) {
        end();
        return;
    }
    // The window's property changes reach this connection before the window manager can answer.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x11_->raw(), window_, XCB_CW_EVENT_MASK, &mask);
    x11_->readProperty(x11_->root(), supportedAtom_, XCB_ATOM_ATOM, 1024, [this](X11Connection::PropertyReply reply) {
        const auto supported = X11Connection::values(reply.get());
        if (std::find(supported.begin(), supported.end(), requestAtom_) == supported.end()) {
            end();
            return;
        }
        x11_->requestFrameExtents(window_);
    });
}

void X11FrameExtentsRequest::readExtents() {
    x11_->readProperty(window_, extentsAtom_, XCB_ATOM_CARDINAL, 4, [this](X11Connection::PropertyReply reply) {
        const auto values = X11Connection::values(reply.get());
        // Anything but exactly four values leaves the request waiting for the next notify; a reply
        // arriving after end is dropped.
        if (over_ || values.size() != 4) return;
        // end runs before the callback, so isWaiting already reads false inside answered.
        end();
        if (answered_) answered_({values[0], values[1], values[2], values[3]});
    });
}

void X11FrameExtentsRequest::end() {
    over_ = true;
    // The timer is parented to this, so Qt skips the reset if the object is destroyed first; once
    // it runs, a null x11_ also keeps isWaiting false.
    QTimer::singleShot(0, this, [this] { x11_.reset(); });
}

}  // namespace vexo
