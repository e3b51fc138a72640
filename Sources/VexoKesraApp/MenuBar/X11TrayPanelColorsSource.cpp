#include "VexoKesraApp/MenuBar/X11TrayPanelColorsSource.hpp"

#include <cstdlib>
#include <vector>

#include <QSocketNotifier>

namespace vexo {

namespace {

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPointer<Reply> own(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

std::unique_ptr<X11TrayPanelColorsSource> X11TrayPanelColorsSource::open(const std::optional<std::string>& display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
    if (connection == nullptr) return nullptr;
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11TrayPanelColorsSource>(new X11TrayPanelColorsSource(connection, screenNumber));
}

X11TrayPanelColorsSource::X11TrayPanelColorsSource(xcb_connection_t* connection, int screenNumber)
    : connection_(connection) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    if (screens.rem > 0) root_ = screens.data->root;
    selection_ = atom("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    colorsAtom_ = atom("_NET_SYSTEM_TRAY_COLORS");
    managerAtom_ = atom("MANAGER");
    // A new tray announces itself to the root window's structure listeners.
    if (root_ != XCB_WINDOW_NONE) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

X11TrayPanelColorsSource::~X11TrayPanelColorsSource() {
    notifier_.reset();
    xcb_disconnect(connection_);
}

xcb_atom_t X11TrayPanelColorsSource::atom(const std::string& name) const {
    const auto reply = own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<TrayPanelColors> X11TrayPanelColorsSource::colors() {
    // Events the connection took in while it waited for a reply wake no socket notifier.
    readEvents();
    if (known_) return *known_;
    if (xcb_connection_has_error(connection_) != 0 || selection_ == XCB_ATOM_NONE) return std::nullopt;
    const auto owner = own(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_),
                                                         nullptr));
    const xcb_window_t tray = owner ? owner->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    if (tray != watched_ && tray != XCB_WINDOW_NONE) {
        // Its property changes and its end reach this connection from now on.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, tray, XCB_CW_EVENT_MASK, &mask);
    }
    watched_ = tray;
    std::optional<TrayPanelColors> colors;
    if (tray != XCB_WINDOW_NONE) {
        const auto property = own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, tray, colorsAtom_, XCB_ATOM_CARDINAL, 0, 12), nullptr));
        if (property && property->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
            const int count = xcb_get_property_value_length(property.get()) / 4;
            colors = TrayPanelColors::fromCardinals(std::vector<std::uint32_t>(data, data + count));
        }
    }
    known_ = colors;
    return colors;
}

void X11TrayPanelColorsSource::readEvents() {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        const auto event = own(raw);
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
                if (message->type == managerAtom_ && message->data.data32[1] == selection_) known_.reset();
                break;
            }
            default: break;
        }
    }
    // A broken connection (the server went away) stays silent from now on.
    if (xcb_connection_has_error(connection_) != 0) notifier_->setEnabled(false);
}

}  // namespace vexo
