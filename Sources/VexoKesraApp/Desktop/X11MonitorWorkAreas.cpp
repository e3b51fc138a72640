/*
 * Collects an X11 desktop's work-area facts into a `Desktop` through reads that do not wait, on a
 * connection of its own. Each `read` makes one shared `Reading`, and every reply handler captures
 * it. A handler adds to `pending` for the requests it starts before counting itself out, so
 * `finish` runs once, after the last reply of every round. `finish` publishes `known_`, watches
 * newly listed windows and starts the reading asked for meanwhile. Root and strut events from
 * `listen` lead back to `read`.
 */
#include "VexoKesraApp/Desktop/X11MonitorWorkAreas.hpp"

#include <utility>

#include "VexoKesraApp/Desktop/X11Connection.hpp"

namespace vexo {

namespace {

/// Far more than any desktop has: the longest lists read (rectangles are 4 values each).
constexpr std::uint32_t kMostWindows = 4096;
// Also bounds the desktop number: `_GTK_WORKAREAS_D<n>` is looked up only for n below it.
constexpr std::uint32_t kMostRectangles = 256;

// Searches the setup's screens for the one whose root is `root`; an empty size when none matches.
QSize screenSize(xcb_connection_t* connection, xcb_window_t root) {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        if (screens.data->root == root) return {screens.data->width_in_pixels, screens.data->height_in_pixels};
    }
    return {};
}

}  // namespace

/// One reading of everything, its requests out until `pending` falls to 0.
struct X11MonitorWorkAreas::Reading {
    // A handler raises it for the requests it starts before lowering it for itself, so it reaches
    // 0 only once.
    int pending = 0;
    std::uint32_t desktopNumber = 0;
    std::vector<std::optional<QRect>> workAreas;
    std::vector<QRect> monitorWorkAreas;
    bool listsWindows = false;
    /// Each listed window's `_NET_WM_STRUT_PARTIAL` and `_NET_WM_STRUT`, in the list's order.
    struct Window {
        xcb_window_t id;
        std::vector<std::uint32_t> partial, plain;
    };
    std::vector<Window> windows;
};

std::shared_ptr<X11MonitorWorkAreas> X11MonitorWorkAreas::open(const std::optional<std::string>& display) {
    auto connection = X11Connection::open(display);
    if (!connection) return nullptr;
    return std::shared_ptr<X11MonitorWorkAreas>(new X11MonitorWorkAreas(std::move(connection)));
}

X11MonitorWorkAreas::X11MonitorWorkAreas(std::unique_ptr<X11Connection> connection) : x11_(std::move(connection)) {
    screen_ = screenSize(x11_->raw(), x11_->root());
    // Changes of the root window's properties, and its resizing.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x11_->raw(), x11_->root(), XCB_CW_EVENT_MASK, &mask);
    x11_->listen([this](const xcb_generic_event_t& event) { handle(event); });
    const std::pair<const char*, xcb_atom_t*> atoms[] = {
        {"_NET_CURRENT_DESKTOP", &currentDesktopAtom_},
        {"_NET_CLIENT_LIST", &clientListAtom_},
        {"_NET_WORKAREA", &workAreaAtom_},
        {"_NET_WM_STRUT", &strutAtom_},
        {"_NET_WM_STRUT_PARTIAL", &strutPartialAtom_},
    };
    for (const auto& [name, atom] : atoms) {
        x11_->internAtom(name, [atom](xcb_atom_t value) { *atom = value; });
    }
    // Most desktops stay on the first; another one is asked for once its number is known. The
    // atom is made where the window manager has not made it yet, so that its first publishing is
    // heard.
    x11_->internAtom("_GTK_WORKAREAS_D0", [this](xcb_atom_t value) { monitorWorkAreasAtom_ = value; });
    x11_->waitForReplies();
    read();
    // This wait also covers the strut reads and atom lookup the replies start, and the follow-up
    // reading `finish` starts after watching new windows, so `known_` is filled before `open`
    // returns.
    x11_->waitForReplies();
}

X11MonitorWorkAreas::~X11MonitorWorkAreas() = default;

std::vector<std::optional<QRect>> X11MonitorWorkAreas::areas(const std::vector<QRect>& monitors) {
    return usableAreas(known_, monitors);
}

void X11MonitorWorkAreas::setChangeHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
}

void X11MonitorWorkAreas::read() {
    // Changes during a reading are only noted, and `finish` starts one more reading, so any number
    // of them costs a single extra reading.
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    auto reading = std::make_shared<Reading>();
    const xcb_window_t root = x11_->root();
    // Counted up front for the three root reads below; the `_GTK_WORKAREAS` read adds its own.
    reading->pending += 3;
    x11_->readProperty(root, currentDesktopAtom_, XCB_ATOM_CARDINAL, 1,
                       [this, reading](X11Connection::PropertyReply reply) {
                           const auto values = X11Connection::values(reply.get());
                           reading->desktopNumber = values.empty() ? 0 : values.front();
                           // A new desktop needs its own atom. The lookup is counted in before
                           // this reply counts out, so the reading cannot finish between them. A
                           // number of 256 or more gets no lookup, and its monitor areas stay
                           // empty.
                           if (reading->desktopNumber != desktopNumber_ && reading->desktopNumber < kMostRectangles) {
                               readMonitorWorkAreas(reading, reading->desktopNumber);
                           }
                           countOut(*reading);
                       });
    x11_->readProperty(root, workAreaAtom_, XCB_ATOM_CARDINAL, 4 * kMostRectangles,
                       [this, reading](X11Connection::PropertyReply reply) {
                           reading->workAreas = rectangles(X11Connection::values(reply.get()));
                           countOut(*reading);
                       });
    x11_->readProperty(
        root, clientListAtom_, XCB_ATOM_WINDOW, kMostWindows, [this, reading](X11Connection::PropertyReply reply) {
            reading->listsWindows = reply && reply->format == 32 && reply->type == XCB_ATOM_WINDOW;
            const auto windows = X11Connection::values(reply.get());
            // The list is filled whole before any strut read goes out, so the index each handler
            // captures stays valid.
            reading->windows.reserve(windows.size());
            for (const xcb_window_t window : windows) reading->windows.push_back({window, {}, {}});
            for (std::size_t index = 0; index < windows.size(); ++index) {
                // Two strut reads per window, counted before the client list's own reply counts
                // out at the end.
                reading->pending += 2;
                for (const bool partial : {true, false}) {
                    x11_->readProperty(
                        windows[index], partial ? strutPartialAtom_ : strutAtom_, XCB_ATOM_CARDINAL, partial ? 12 : 4,
                        [this, reading, index, partial](X11Connection::PropertyReply strut) {
                            auto& window = reading->windows[index];
                            (partial ? window.partial : window.plain) = X11Connection::values(strut.get());
                            countOut(*reading);
                        });
                }
            }
            countOut(*reading);
        });
    // The desktop read last is most likely still the current one.
    if (monitorWorkAreasAtom_ != XCB_ATOM_NONE) {
        ++reading->pending;
        // A guess from the last reading. If that was desktop 2 and still is, the areas come in
        // this round. If it is now 3, this reply is dropped and `readMonitorWorkAreas` reads D3
        // instead.
        const std::uint32_t number = desktopNumber_;
        x11_->readProperty(root, monitorWorkAreasAtom_, XCB_ATOM_CARDINAL, 4 * kMostRectangles,
                           [this, reading, number](X11Connection::PropertyReply reply) {
                               // Its reply comes after the desktop's number.
                               if (reading->desktopNumber == number) {
                                   for (const auto& area : rectangles(X11Connection::values(reply.get()))) {
                                       if (area) reading->monitorWorkAreas.push_back(*area);
                                   }
                               }
                               countOut(*reading);
                           });
    }
}

void X11MonitorWorkAreas::readMonitorWorkAreas(const std::shared_ptr<Reading>& reading, std::uint32_t number) {
    // Counted before `internAtom`, whose handler may run at once when the name was interned
    // before.
    ++reading->pending;
    x11_->internAtom("_GTK_WORKAREAS_D" + std::to_string(number), [this, reading, number](xcb_atom_t atom) {
        // Stored even when the lookup failed: with `XCB_ATOM_NONE`, later readings skip the
        // guessed read and no property event matches it.
        desktopNumber_ = number;
        monitorWorkAreasAtom_ = atom;
        if (atom != XCB_ATOM_NONE) {
            ++reading->pending;
            x11_->readProperty(x11_->root(), atom, XCB_ATOM_CARDINAL, 4 * kMostRectangles,
                               [this, reading](X11Connection::PropertyReply reply) {
                                   for (const auto& area : rectangles(X11Connection::values(reply.get()))) {
                                       if (area) reading->monitorWorkAreas.push_back(*area);
                                   }
                                   countOut(*reading);
                               });
        }
        countOut(*reading);
    });
}

void X11MonitorWorkAreas::countOut(Reading& reading) {
    if (--reading.pending == 0) finish(reading);
}

void X11MonitorWorkAreas::finish(Reading& reading) {
    Desktop desktop;
    desktop.screen = screen_;
    desktop.monitorWorkAreas = std::move(reading.monitorWorkAreas);
    desktop.listsWindows = reading.listsWindows;
    // A current desktop past `_NET_WORKAREA`'s entries leaves the work area as `Desktop` starts
    // it; desktop 4 with four entries (0 to 3) gets none.
    if (reading.desktopNumber < reading.workAreas.size()) desktop.workArea = reading.workAreas[reading.desktopNumber];
    std::set<xcb_window_t> listed;
    for (const auto& window : reading.windows) {
        listed.insert(window.id);
        const auto strut = Strut::read(window.partial, window.plain, screen_);
        // A window with neither property is neither kept nor watched. One whose properties give no
        // strut is still watched, so a strut it sets later is heard.
        if (!strut && window.partial.empty() && window.plain.empty()) continue;
        if (strut) desktop.struts.push_back(*strut);
        // A panel that changes its strut (a bar that hides) is heard from now on. A change
        // between this reading and the watch would go unheard: the reading is made once more,
        // after the watch, which also lets the first one return only once the watch is in place.
        if (watched_.insert(window.id).second) {
            const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(x11_->raw(), window.id, XCB_CW_EVENT_MASK, &mask);
            readAgain_ = true;
        }
    }
    // Windows still listed stay watched even when their strut properties went away.
    std::erase_if(watched_, [&listed](xcb_window_t window) { return !listed.contains(window); });
    // Cleared before the follow-up `read`, which would otherwise only set `readAgain_` again.
    reading_ = false;
    // Compared before `known_` is replaced. `known_` is set before the handler runs, so `said()`
    // inside the handler gives the new answer.
    const bool changed = desktop != known_;
    known_ = std::move(desktop);
    if (readAgain_) {
        readAgain_ = false;
        read();
    }
    if (changed && handler_) handler_();
}

void X11MonitorWorkAreas::handle(const xcb_generic_event_t& event) {
    // The mask drops the bit that marks events another client sent, so those are handled like the
    // server's own.
    switch (event.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            // The `XCB_ATOM_NONE` check keeps an unset monitor atom from matching.
            const bool root =
                notify.window == x11_->root() &&
                (notify.atom == currentDesktopAtom_ || notify.atom == clientListAtom_ || notify.atom == workAreaAtom_ ||
                 (notify.atom == monitorWorkAreasAtom_ && notify.atom != XCB_ATOM_NONE));
            // Windows dropped from `watched_` keep their event selection; this check makes their
            // strut changes ignored.
            const bool strut =
                (notify.atom == strutPartialAtom_ || notify.atom == strutAtom_) && watched_.contains(notify.window);
            if (root || strut) read();
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window != x11_->root()) break;
            const QSize size(configure.width, configure.height);
            if (size == screen_) break;
            screen_ = size;
            read();
            break;
        }
        default:
            // Errors among them: a window gone before its strut was read or watched.
            break;
    }
}

}  // namespace vexo
