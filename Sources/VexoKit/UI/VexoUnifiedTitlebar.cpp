/*
 * Marks the root widget with a property that points at the publisher, so publisherFor can find it
 * by walking up the parents. It watches both the root, for reparenting, and the window the root
 * sits in, for shows, resizes and state changes. Each such event remeasures the window. A result
 * is emitted only when it differs from the last one, except the first, which is always emitted.
 */
#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"

#include <QEvent>
#include <QTimer>
#include <QVariant>

namespace vexo {

namespace {

constexpr const char* kPublisherProperty = "vexoUnifiedTitlebar";

}  // namespace

VexoUnifiedTitlebar::VexoUnifiedTitlebar(QWidget* root, VexoUnifiedTitlebarMode mode, double fullscreenLeading,
                                         double trafficLightGap)
    : QObject(root), root_(root), mode_(mode), fullscreenLeading_(fullscreenLeading), gap_(trafficLightGap) {
    root->setProperty(kPublisherProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // The root moves into a window when it is reparented or first shown.
    root->installEventFilter(this);
    attach(root->window());
}

VexoUnifiedTitlebar::~VexoUnifiedTitlebar() {
    // root_ is a QPointer, so the property is cleared only while the root still exists.
    if (root_) root_->setProperty(kPublisherProperty, QVariant());
}

void VexoUnifiedTitlebar::attach(QWidget* window) {
    if (window == observedWindow_) {
        reportCurrentMetrics();
        return;
    }
    // The root's filter stays installed, because its ParentChange is what drives attach.
    if (observedWindow_ && observedWindow_ != root_) observedWindow_->removeEventFilter(this);
    observedWindow_ = window;
    if (!window) return;
    if (window != root_) window->installEventFilter(this);
    reportCurrentMetrics();
    // Once more on a later turn, when the window has settled.
    QTimer::singleShot(0, this, [this] { reportCurrentMetrics(); });
}

void VexoUnifiedTitlebar::reportCurrentMetrics() {
    if (!observedWindow_) return;
    // The window manager's title bar and its buttons lie outside the window: none is measured.
    const VexoUnifiedTitlebarMetrics measured = VexoUnifiedTitlebarMetrics::measure(
        {}, observedWindow_->height(), observedWindow_->isFullScreen(), fullscreenLeading_, gap_);
    // hasReported_ makes the first measurement go out even when it equals the default-constructed
    // metrics_.
    if (hasReported_ && measured == metrics_) return;
    hasReported_ = true;
    metrics_ = measured;
    emit metricsChanged(metrics_);
}

bool VexoUnifiedTitlebar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            if (watched == root_) attach(root_->window());
            break;
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (watched == observedWindow_) reportCurrentMetrics();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

VexoUnifiedTitlebar* VexoUnifiedTitlebar::publisherFor(const QWidget* widget) {
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        const QVariant value = current->property(kPublisherProperty);
        if (value.isValid()) {
            if (auto* publisher = qobject_cast<VexoUnifiedTitlebar*>(value.value<QObject*>())) return publisher;
        }
        // The walk stops at the first window, so a tree never reads a publisher from an enclosing
        // window.
        if (current->isWindow()) break;
    }
    return nullptr;
}

VexoUnifiedTitlebarMetrics VexoUnifiedTitlebar::metricsFor(const QWidget* widget) {
    const VexoUnifiedTitlebar* publisher = publisherFor(widget);
    return publisher ? publisher->metrics() : VexoUnifiedTitlebarMetrics::defaults();
}

}  // namespace vexo
