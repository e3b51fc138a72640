/*
 * Places two child widgets by hand, side by side or stacked, depending on the current width.
 * wideFits is the single test: both ideal widths, two spacings and the minimum gap must fit.
 * heightForWidth answers with the same test that arrange later applies, so the height the layout
 * grants matches the arrangement used. arrange runs on every resize and every layout request and
 * stores the outcome in isWide_. Positions are worked out left to right and mirrored with
 * QStyle::visualRect for right-to-left layouts.
 */
#include "VexoKesraApp/Studio/Tools/DesignerFittingRow.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"

#include <algorithm>

#include <QEvent>
#include <QStyle>

namespace vexo {

DesignerFittingRow::DesignerFittingRow(QWidget* leading, QWidget* trailing, int spacing, int minimumGap,
                                       int stackSpacing, QWidget* parent)
    : QWidget(parent),
      leading_(leading),
      trailing_(trailing),
      spacing_(spacing),
      minimumGap_(minimumGap),
      stackSpacing_(stackSpacing) {
    // The row becomes the parent of both parts and sets their geometry itself; no layout manager
    // is involved.
    leading_->setParent(this);
    trailing_->setParent(this);
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

int DesignerFittingRow::heightOf(const QWidget* widget, int width) {
    // A heightForWidth answer of -1 means no answer, so the widget's sizeHint height is used
    // instead.
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return height >= 0 ? height : widget->sizeHint().height();
}

bool DesignerFittingRow::wideFits(int width) const {
    // With a leading width of 120, spacing 8, gap 16 and a trailing width of 90, the total is 242:
    // the parts sit side by side at width 242 and stack at 241.
    return leading_->sizeHint().width() + spacing_ + minimumGap_ + spacing_ + trailing_->sizeHint().width() <= width;
}

QSize DesignerFittingRow::sizeHint() const {
    const QSize leading = leading_->sizeHint();
    const QSize controls = trailing_->sizeHint();
    return {leading.width() + 2 * spacing_ + minimumGap_ + controls.width(), std::max(leading.height(), controls.height())};
}

QSize DesignerFittingRow::minimumSizeHint() const {
    // The height is 0 because the real height comes from heightForWidth.
    return {std::max(leading_->minimumSizeHint().width(), trailing_->sizeHint().width()), 0};
}

int DesignerFittingRow::heightForWidth(int width) const {
    if (wideFits(width)) {
        return std::max(heightOf(leading_, leading_->sizeHint().width()), trailing_->sizeHint().height());
    }
    return heightOf(leading_, width) + stackSpacing_ + trailing_->sizeHint().height();
}

void DesignerFittingRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

// A child whose size hint changes posts LayoutRequest to this row. updateGeometry passes the
// change up to the row's own layout, and arrange places the parts again at the current width.
bool DesignerFittingRow::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void DesignerFittingRow::arrange() {
    const int width = this->width();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QSize controls = trailing_->sizeHint();
    const auto place = [&](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(QStyle::visualRect(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, rect(), QRect(x, y, w, h)));
    };
    isWide_ = wideFits(width);
    if (isWide_) {
        const int titleWidth = leading_->sizeHint().width();
        const int titleHeight = heightOf(leading_, titleWidth);
        const int height = std::max(titleHeight, controls.height());
        // Both parts are centred in the taller one's height; a title 40 high and controls 28 high
        // put the controls at y 6.
        place(leading_, 0, (height - titleHeight) / 2, titleWidth, titleHeight);
        place(trailing_, width - controls.width(), (height - controls.height()) / 2, controls.width(), controls.height());
    } else {
        const int titleHeight = heightOf(leading_, width);
        place(leading_, 0, 0, width, titleHeight);
        // When stacked, the trailing part is clamped to the row's width and may end up narrower
        // than its hint.
        place(trailing_, 0, titleHeight + stackSpacing_, std::min(width, controls.width()), controls.height());
    }
}

}  // namespace vexo
