/*
 * The follower is parented to the widget, so it is destroyed with it, and it filters the widget's
 * own events. The first metrics are applied in the constructor. The publisher's signal is
 * connected only by follow, on the first ParentChange or Show.
 */
#include "VexoKit/UI/VexoTitlebarMetricsFollower.hpp"

#include <QEvent>
#include <QWidget>

#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"

namespace vexo {

VexoTitlebarMetricsFollower::VexoTitlebarMetricsFollower(QWidget& widget, Apply apply)
    : QObject(&widget), widget_(widget), apply_(std::move(apply)) {
    widget_.installEventFilter(this);
    apply_(VexoUnifiedTitlebar::metricsFor(&widget_));
}

void VexoTitlebarMetricsFollower::follow() {
    VexoUnifiedTitlebar* publisher = VexoUnifiedTitlebar::publisherFor(&widget_);
    // publisher_ is a QPointer, so a destroyed publisher reads as null and the next one found is
    // connected afresh.
    if (publisher != publisher_) {
        if (publisher_) disconnect(publisher_, nullptr, this, nullptr);
        publisher_ = publisher;
        if (publisher_) {
            connect(publisher_, &VexoUnifiedTitlebar::metricsChanged, this,
                    [this](const VexoUnifiedTitlebarMetrics& metrics) { apply_(metrics); });
        }
    }
    apply_(VexoUnifiedTitlebar::metricsFor(&widget_));
}

bool VexoTitlebarMetricsFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) follow();
    return QObject::eventFilter(watched, event);
}

}  // namespace vexo
