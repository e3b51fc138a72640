/*
 * Coalesces refresh requests: request marks a refresh pending and, when the owner is visible in a
 * window that is not minimised, posts a single queued flush; flush clears both flags and runs the
 * callback once. An event filter on the owner and on its top-level window posts the flush when the
 * owner is shown or the window's state changes.
 */
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"

#include <QEvent>
#include <QMetaObject>

namespace vexo {

KesraRefreshScheduler::KesraRefreshScheduler(QWidget* owner, std::function<void()> refresh)
    : QObject(owner), owner_(owner), refresh_(std::move(refresh)) {
    owner_->installEventFilter(this);
}

void KesraRefreshScheduler::request() {
    pending_ = true;
    if (canRefreshNow()) postFlush();
}

void KesraRefreshScheduler::flush() {
    // Cleared even with nothing pending, so a later request can post again.
    posted_ = false;
    if (!pending_) return;
    pending_ = false;
    refresh_();
}

bool KesraRefreshScheduler::canRefreshNow() const {
    if (!owner_->isVisible()) return false;
    const QWidget* window = owner_->window();
    return window == nullptr || !window->isMinimized();
}

void KesraRefreshScheduler::watchWindow() {
    QWidget* window = owner_->window();
    // A top-level owner is its own window and is already filtered; the same window is not filtered
    // twice.
    if (window == watchedWindow_ || window == owner_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (window) window->installEventFilter(this);
}

void KesraRefreshScheduler::postFlush() {
    if (posted_) return;
    posted_ = true;
    // Queued, so the flush runs after the other changes of the current event have also requested.
    QMetaObject::invokeMethod(this, &KesraRefreshScheduler::flush, Qt::QueuedConnection);
}

bool KesraRefreshScheduler::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == owner_ && (type == QEvent::Show || type == QEvent::ParentChange)) {
        watchWindow();
        if (type == QEvent::Show && pending_ && canRefreshNow()) postFlush();
    } else if (watched == watchedWindow_ && type == QEvent::WindowStateChange) {
        if (pending_ && canRefreshNow()) postFlush();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vexo
