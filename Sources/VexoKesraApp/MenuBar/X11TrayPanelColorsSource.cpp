/*
 * Reports the colours of the screen's XEmbed tray and keeps them until events on a private X
 * connection suggest they changed. The constructor listens for structure events on the root window
 * and runs `readEvents` from a socket notifier. `colors` drains pending events first, then returns
 * the kept value or asks for the selection owner again, starts listening to that window and reads
 * `_NET_SYSTEM_TRAY_COLORS`. `readEvents` clears the kept value on a change of that property, on
 * the tray window's destruction, or on a MANAGER message for this screen's selection.
 */
#include "VexoKesraApp/MenuBar/X11TrayPanelColorsSource.hpp"

#include <cstdlib>
#include <vector>

#include <QSocketNotifier>

#include "VexoKesraApp/MenuBar/X11TrayOwner.hpp"
#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

std::unique_ptr<X11TrayPanelColorsSource> X11TrayPanelColorsSource::open(const std::optional<std::string>& display) {
    auto connection = X11Connection::open(display);
    if (!connection) return nullptr;
    return std::unique_ptr<X11TrayPanelColorsSource>(new X11TrayPanelColorsSource(std::move(connection)));
}

// `connection_` is taken from `x11_` after the move, which relies on `x11_` being declared first.
X11TrayPanelColorsSource::X11TrayPanelColorsSource(std::unique_ptr<X11Connection> connection)
    : x11_(std::move(connection)), connection_(x11_->raw()) {
    selection_ = X11TrayOwner::selection(*x11_);
    colorsAtom_ = x11_->atom("_NET_SYSTEM_TRAY_COLORS");
    managerAtom_ = x11_->atom("MANAGER");
    // A new tray announces itself to the root window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, x11_->root(), XCB_CW_EVENT_MASK, &mask);
    x11_->flush();
    notifier_ = std::make_unique<QSocketNotifier>(x11_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// Drops the notifier before the connection whose descriptor it watches.
X11TrayPanelColorsSource::~X11TrayPanelColorsSource() { notifier_.reset(); }

std::optional<TrayPanelColors> X11TrayPanelColorsSource::colors() {
    // Events the connection took in while it waited for a reply wake no socket notifier.
    readEvents();
    if (known_) return *known_;
    // A broken connection or a missing atom returns none without storing anything, so the next
    // call asks again.
    if (x11_->hasError() || selection_ == XCB_ATOM_NONE) return std::nullopt;
    const auto owner =
        ownXcb(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    const xcb_window_t tray = owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    // Events are selected only when the owner is a new window, not on every re-read.
    if (tray != watched_ && tray != XCB_WINDOW_NONE) {
        // Its property changes and its end reach this connection from now on.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, tray, XCB_CW_EVENT_MASK, &mask);
    }
    // Setting `watched_` to none when no tray owns the selection keeps stale destroy and property
    // events from matching.
    watched_ = tray;
    std::optional<TrayPanelColors> colors;
    if (tray != XCB_WINDOW_NONE) {
        // The length is in 32-bit units, so at most 12 cardinals are read.
        const auto property = ownXcb(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, tray, colorsAtom_, XCB_ATOM_CARDINAL, 0, 12), nullptr));
        if (property && property->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
            // The byte length divided by 4 gives the number of cardinals: 48 bytes gives 12.
            const int count = xcb_get_property_value_length(property.get()) / 4;
            colors = TrayPanelColors::fromCardinals(std::vector<std::uint32_t>(data, data + count));
        }
    }
    known_ = colors;
    return colors;
}

void X11TrayPanelColorsSource::readEvents() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        const auto event = ownXcb(raw);
        // The high bit marks events sent with SendEvent, such as MANAGER announcements, so it is
        // masked off.
        switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (notify->window == watched_ && notify->atom == colorsAtom_) known_.reset();
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get());
                if (notify->window == watched_) {
                    watched_ = XCB_WINDOW_NONE;
                    known_.reset();
                }
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                // In a MANAGER message, `data32[1]` is the selection atom the new owner took.
                if (message->type == managerAtom_ && message->data.data32[1] == selection_) known_.reset();
                break;
            }
            default: break;
        }
    }
    // A broken connection (the server went away) stays silent from now on.
    if (x11_->hasError()) notifier_->setEnabled(false);
}

}  // namespace vexo
