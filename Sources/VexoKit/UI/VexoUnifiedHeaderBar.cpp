#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"

namespace vexo {

namespace {

int points(double value) {
    return std::isfinite(value) && value > 0 ? static_cast<int>(std::lround(value)) : 0;
}

}  // namespace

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
    layout_->addWidget(content_, 1, Qt::AlignVCenter);
    setMinimumHeight(points(minHeight_));
    applyMetrics(VexoUnifiedTitlebar::metricsFor(this));
}

double VexoUnifiedHeaderBar::sidebarTopInset(const VexoUnifiedTitlebarMetrics& metrics, double extraTop) {
    return metrics.sidebarTopClearance + extraTop;
}

void VexoUnifiedHeaderBar::applyMetrics(const VexoUnifiedTitlebarMetrics& metrics) {
    metrics_ = metrics;
    const int leading = points(metrics.leadingClearance);
    const int trailing = points(trailingPadding_);
    const int vertical = points(verticalPadding_);
    // Leading and trailing follow the layout direction (layout margins are left and right).
    if (isRightToLeft()) {
        layout_->setContentsMargins(trailing, vertical, leading, vertical);
    } else {
        layout_->setContentsMargins(leading, vertical, trailing, vertical);
    }
}

void VexoUnifiedHeaderBar::followPublisher() {
    VexoUnifiedTitlebar* publisher = VexoUnifiedTitlebar::publisherFor(this);
    if (publisher == publisher_) return;
    if (publisher_) disconnect(publisher_, nullptr, this, nullptr);
    publisher_ = publisher;
    if (publisher_) {
        connect(publisher_, &VexoUnifiedTitlebar::metricsChanged, this,
                [this](const VexoUnifiedTitlebarMetrics& metrics) { applyMetrics(metrics); });
    }
    applyMetrics(VexoUnifiedTitlebar::metricsFor(this));
}

QSize VexoUnifiedHeaderBar::sizeHint() const { return QWidget::sizeHint().expandedTo(QSize(0, points(minHeight_))); }

bool VexoUnifiedHeaderBar::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::LayoutDirectionChange:
            applyMetrics(metrics_);
            break;
        case QEvent::ParentChange:
        case QEvent::Show:
            followPublisher();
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

void VexoUnifiedHeaderBar::mousePressEvent(QMouseEvent* event) {
    if (!VexoWindowDragArea::handleMouseEvent(*this, *event)) QWidget::mousePressEvent(event);
}

void VexoUnifiedHeaderBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!VexoWindowDragArea::handleMouseEvent(*this, *event)) QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vexo
