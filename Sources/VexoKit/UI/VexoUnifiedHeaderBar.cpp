/*
 * Lays its content out in one horizontal row whose margins come from the title-bar metrics. A
 * follower owned by the bar calls applyMetrics at once and on each change. The last metrics are
 * kept so that a layout-direction change can redo the margins. Mouse events go first to the shared
 * window-drag rules. Paints fill the background unless it is fully transparent.
 */
#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "VexoKit/UI/VexoTitlebarMetricsFollower.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoUnifiedHeaderBar::VexoUnifiedHeaderBar(QWidget* content, double minHeight, double trailingPadding,
                                           double verticalPadding, QColor backgroundColor, QWidget* parent)
    : QWidget(parent),
      content_(content),
      layout_(new QHBoxLayout(this)),
      minHeight_(minHeight),
      trailingPadding_(trailingPadding),
      verticalPadding_(verticalPadding),
      backgroundColor_(backgroundColor) {
    layout_->setSpacing(0);
    // Stretch 1 lets the content take all the width left between the margins.
    layout_->addWidget(content_, 1, Qt::AlignVCenter);
    setMinimumHeight(ViewLength::wholePixels(minHeight_));
    new VexoTitlebarMetricsFollower(*this,
                                    [this](const VexoUnifiedTitlebarMetrics& metrics) { applyMetrics(metrics); });
}

void VexoUnifiedHeaderBar::applyMetrics(const VexoUnifiedTitlebarMetrics& metrics) {
    metrics_ = metrics;
    const int leading = ViewLength::wholePixels(metrics.leadingClearance);
    const int trailing = ViewLength::wholePixels(trailingPadding_);
    const int vertical = ViewLength::wholePixels(verticalPadding_);
    // Leading and trailing follow the layout direction (layout margins are left and right).
    if (isRightToLeft()) {
        // With a leading clearance of 93 and trailing padding of 12, a right-to-left row gets
        // margins (12, v, 93, v) and a left-to-right one gets (93, v, 12, v).
        layout_->setContentsMargins(trailing, vertical, leading, vertical);
    } else {
        layout_->setContentsMargins(leading, vertical, trailing, vertical);
    }
}

QSize VexoUnifiedHeaderBar::sizeHint() const {
    // A row whose own hint is 30 high, with a minHeight of 52, reports 52; taller hints are kept
    // as they are.
    return QWidget::sizeHint().expandedTo(QSize(0, ViewLength::wholePixels(minHeight_)));
}

bool VexoUnifiedHeaderBar::event(QEvent* event) {
    // Presses that no control took land here: the row moves the window like a title bar.
    if (VexoWindowDragArea::handleMouseEvent(*this, *event, dragGesture_)) return true;
    switch (event->type()) {
        case QEvent::LayoutDirectionChange:
            applyMetrics(metrics_);
            break;
        case QEvent::ParentChange:
        case QEvent::Show:
            // Above siblings that scroll or overlap beneath it.
            raise();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void VexoUnifiedHeaderBar::paintEvent(QPaintEvent*) {
    if (backgroundColor_.alpha() == 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
}

}  // namespace vexo
