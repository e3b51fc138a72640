/*
 * Reports the tray's colours and whether its embedding visual has depth 32, and keeps one answer
 * until events on a private X connection show it may be stale. The constructor listens for
 * structure events on the root window and ties a socket notifier to `readEvents`. `answer` first
 * drains pending events, then returns the kept answer or asks the selection owner again and starts
 * listening to that window. `readEvents` drops the kept answer when the colours or visual property
 * changes, when the watched tray is destroyed, or when a MANAGER message arrives for this screen's
 * selection; the last case also calls `onTrayStarted`.
 */
#include "VexoKesraApp/MenuBar/Tray/X11TrayPanelColorsSource.hpp"

#include <cstdlib>
#include <vector>

#include <QSocketNotifier>

#include "VexoKesraApp/MenuBar/Tray/X11TrayOwner.hpp"
#include "VexoKit/System/XcbReply.hpp"

namespace vexo {

std::unique_ptr<X11TrayPanelColorsSource> X11TrayPanelColorsSource::open(const std::optional<std::string>& display) {
    auto connection = X11Connection::open(display);
    if (!connection) return nullptr;
    return std::unique_ptr<X11TrayPanelColorsSource>(new X11TrayPanelColorsSource(std::move(connection)));
}

// `connection_` is read from `x11_` after the move, which is valid only because `x11_` is declared
// before `connection_`.
X11TrayPanelColorsSource::X11TrayPanelColorsSource(std::unique_ptr<X11Connection> connection)
    : x11_(std::move(connection)), connection_(x11_->raw()) {
    selection_ = X11TrayOwner::selection(*x11_);
    colorsAtom_ = x11_->atom("_NET_SYSTEM_TRAY_COLORS");
    visualAtom_ = x11_->atom("_NET_SYSTEM_TRAY_VISUAL");
    managerAtom_ = x11_->atom("MANAGER");
    // A new tray announces itself to the root window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, x11_->root(), XCB_CW_EVENT_MASK, &mask);
    x11_->flush();
    // The notifier runs `readEvents` from the main loop whenever the server's socket has data.
    notifier_ = std::make_unique<QSocketNotifier>(x11_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// Drops the notifier before the connection whose descriptor it watches.
X11TrayPanelColorsSource::~X11TrayPanelColorsSource() { notifier_.reset(); }

std::optional<TrayPanelColors> X11TrayPanelColorsSource::colors() { return answer().colors; }

bool X11TrayPanelColorsSource::offersTransparency() { return answer().offersTransparency; }

const X11TrayPanelColorsSource::Answer& X11TrayPanelColorsSource::answer() {
    // Events the connection took in while it waited for a reply wake no socket notifier.
    readEvents();
    if (known_) return *known_;
    // The default `Answer` has no colours and `offersTransparency` true, so a broken connection or
    // a missing atom reports transparency.
    if (x11_->hasError() || selection_ == XCB_ATOM_NONE) {
        // Nothing is known: not kept, so that it is asked again.
        static const Answer none;
        return none;
    }
    const auto owner =
        ownXcb(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    // A failed reply counts as no tray.
    const xcb_window_t tray = owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    // Events are selected only when the owner differs from the watched window, so re-reading the
    // same tray does not repeat the request.
    if (tray != watched_ && tray != XCB_WINDOW_NONE) {
        // Its property changes and its end reach this connection from now on.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, tray, XCB_CW_EVENT_MASK, &mask);
    }
    // `watched_` follows the owner even when there is none, so events from a tray that has left no
    // longer match.
    watched_ = tray;
    Answer answer;
    if (tray != XCB_WINDOW_NONE) {
        // Both requests are sent before either reply is awaited, which costs one round trip. The
        // length is in 32-bit units, so at most 12 cardinals are read.
        const auto colors = xcb_get_property(connection_, 0, tray, colorsAtom_, XCB_ATOM_CARDINAL, 0, 12);
        const auto visual = xcb_get_property(connection_, 0, tray, visualAtom_, XCB_ATOM_VISUALID, 0, 1);
        const auto colorsProperty = ownXcb(xcb_get_property_reply(connection_, colors, nullptr));
        if (colorsProperty && colorsProperty->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(colorsProperty.get()));
            // The value length is in bytes, so 48 bytes gives 12 cardinals.
            const int count = xcb_get_property_value_length(colorsProperty.get()) / 4;
            answer.colors = TrayPanelColors::fromCardinals(std::vector<std::uint32_t>(data, data + count));
        }
        // Without the property the tray embeds icons in the screen's default visual, as Qt then
        // makes them.
        const auto visualProperty = ownXcb(xcb_get_property_reply(connection_, visual, nullptr));
        // The property must hold at least one 32-bit visual id.
        const bool named = visualProperty && visualProperty->format == 32 &&
                           xcb_get_property_value_length(visualProperty.get()) >= 4;
        // A visual this screen does not know has depth 0 and so gives false. A tray without the
        // visual property also gives false, while having no tray at all keeps the default true.
        answer.offersTransparency =
            named && depthOfVisual(*static_cast<const xcb_visualid_t*>(xcb_get_property_value(visualProperty.get()))) ==
                         32;
    }
    // The answer for an absent tray is kept as well, until an event clears it.
    known_ = answer;
    return *known_;
}

// Looks only at the screen whose root is the connection's and returns the depth group that lists
// the visual.
int X11TrayPanelColorsSource::depthOfVisual(xcb_visualid_t visual) const {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        if (screens.data->root != x11_->root()) continue;
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == visual) return depths.data->depth;
            }
        }
    }
    return 0;
}

void X11TrayPanelColorsSource::readEvents() {
    // Records whether any MANAGER message arrived during this drain, so `onTrayStarted` runs at
    // most once per call and only after the answer is cleared.
    bool started = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        const auto event = ownXcb(raw);
        // The high bit marks events sent with SendEvent. Masking it lets those count too, and
        // MANAGER announcements arrive that way.
        switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (notify->window == watched_ && (notify->atom == colorsAtom_ || notify->atom == visualAtom_)) {
                    known_.reset();
                }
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
                // In a MANAGER message, `data32[1]` carries the selection atom the new owner took.
                if (message->type == managerAtom_ && message->data.data32[1] == selection_) {
                    known_.reset();
                    started = true;
                }
                break;
            }
            default: break;
        }
    }
    // A broken connection (the server went away) stays silent from now on.
    if (x11_->hasError()) notifier_->setEnabled(false);
    // The callback runs after the loop, so it sees a cleared answer when it reads again.
    if (started && onTrayStarted) onTrayStarted();
}

}  // namespace vexo
