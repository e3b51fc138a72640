/*
 * Reports the active X11 window's application over two connections. `queries_` serves one-off
 * reads in `frontmostApplication` and is opened again when it is absent or broken. `watcher_`,
 * opened by `startObserving`, selects root property changes and is drained by a QSocketNotifier on
 * its file descriptor. `startObserving` records the current application first, so only a real
 * change is reported. `stopObserving` runs before each start and on destruction.
 */
#include "VexoKesraApp/HUD/X11FrontmostApplicationSource.hpp"

#include <cstdlib>

#include <QSocketNotifier>

#include "VexoKesraApp/Desktop/X11Connection.hpp"

namespace vexo {

X11FrontmostApplicationSource::X11FrontmostApplicationSource(std::optional<std::string> display, QObject* parent)
    : QObject(parent), display_(std::move(display)) {}

X11FrontmostApplicationSource::~X11FrontmostApplicationSource() { stopObserving(); }

std::optional<FrontmostApplicationSource::Application> X11FrontmostApplicationSource::read(X11Connection& connection) {
    const auto window = connection.activeWindow();
    if (!window) return std::nullopt;
    Application application;
    // The identifier and the name are both the WM_CLASS class, empty when there is none; the pid
    // keeps `Application`'s default when the window has no `_NET_WM_PID`.
    application.identifier = connection.windowClass(*window);
    application.name = application.identifier;
    if (const auto pid = connection.windowPID(*window)) application.pid = static_cast<std::int32_t>(*pid);
    return application;
}

std::optional<FrontmostApplicationSource::Application> X11FrontmostApplicationSource::frontmostApplication() {
    // The failed or broken connection is replaced on each call, so reads resume once a server
    // answers again.
    if (!queries_ || queries_->hasError()) queries_ = X11Connection::open(display_);
    return queries_ ? read(*queries_) : std::nullopt;
}

void X11FrontmostApplicationSource::startObserving(std::function<void(const Application&)> activated) {
    stopObserving();
    watcher_ = X11Connection::open(display_);
    if (!watcher_) return;
    activated_ = std::move(activated);
    // Interning now caches the atom before events arrive, so the lookup in `drainEvents` needs no
    // round trip.
    watcher_->atom("_NET_ACTIVE_WINDOW");
    watcher_->watchRootProperties();
    // This baseline keeps the first change within the same application from being reported.
    lastReported_ = read(*watcher_);
    notifier_ = std::make_unique<QSocketNotifier>(watcher_->fileDescriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

void X11FrontmostApplicationSource::stopObserving() {
    // The notifier goes before the connection whose descriptor it watches.
    notifier_.reset();
    watcher_.reset();
    activated_ = nullptr;
    lastReported_.reset();
}

void X11FrontmostApplicationSource::drainEvents() {
    if (!watcher_) return;
    if (watcher_->hasError()) {
        // The server went away: nothing more will come.
        notifier_.reset();
        return;
    }
    const xcb_atom_t activeAtom = watcher_->atom("_NET_ACTIVE_WINDOW");
    bool activeChanged = false;
    // Every queued event is taken in one pass. However many property changes arrived, at most one
    // read follows.
    while (xcb_generic_event_t* event = xcb_poll_for_event(watcher_->raw())) {
        // The top bit marks events sent with SendEvent and is masked off.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->atom == activeAtom) activeChanged = true;
        }
        std::free(event);
    }
    if (!activeChanged) return;
    const auto application = read(*watcher_);
    // With no active window, `lastReported_` stays as it was.
    if (!application) return;
    // The same identifier and pid count as the same application. Switching windows within one
    // process reports nothing, while two processes of the same class are each reported.
    const bool sameApplication = lastReported_ && lastReported_->identifier == application->identifier &&
                                 lastReported_->pid == application->pid;
    if (sameApplication) return;
    lastReported_ = application;
    if (activated_) activated_(*application);
}

}  // namespace vexo
