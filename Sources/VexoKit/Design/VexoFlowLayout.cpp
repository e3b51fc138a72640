/*
 * Lays out child widgets in wrapping, left-to-right rows. Two static functions hold the
 * arithmetic: sizeThatFits measures an arrangement for Qt's size queries, and placements computes
 * each item's corner for setGeometry. Both are fed the same list from idealSizes, which skips
 * empty items. The Qt overrides add the contents margins and round the real-valued results to
 * whole pixels, and any change to the items or spacings invalidates the layout so Qt asks again.
 */
#include "VexoKit/Design/VexoFlowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QWidget>

namespace vexo {

VexoFlowLayout::VexoFlowLayout(qreal spacing, qreal lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    // Margins start at zero, so by default only the two spacings separate the items.
    setContentsMargins(0, 0, 0, 0);
}

VexoFlowLayout::~VexoFlowLayout() {
    while (auto* item = takeAt(0)) delete item;
}

void VexoFlowLayout::setFlowSpacing(qreal spacing) {
    spacing_ = spacing;
    invalidate();
}

void VexoFlowLayout::setLineSpacing(qreal lineSpacing) {
    lineSpacing_ = lineSpacing;
    invalidate();
}

QSizeF VexoFlowLayout::sizeThatFits(const std::vector<QSizeF>& sizes, std::optional<qreal> proposedWidth,
                                    qreal spacing, qreal lineSpacing) {
    // A missing, infinite or NaN width leaves no limit, so every item stays on one row.
    const bool finite = proposedWidth && std::isfinite(*proposedWidth);
    const qreal limit = finite ? *proposedWidth : std::numeric_limits<qreal>::infinity();
    qreal x = 0, rowHeight = 0, finishedRows = 0, widestRow = 0;
    for (const QSizeF& size : sizes) {
        // The x > 0 test keeps a row's first item on that row even when it is wider than the
        // limit. Example: with limit 100, spacing 8 and widths 60 and 40, the second item would
        // end at 108, so it starts a new row.
        if (x > 0 && limit < x + size.width()) {
            finishedRows += rowHeight + lineSpacing;
            rowHeight = 0;
            x = 0;
        }
        // This is measured before the trailing spacing is added, so a row's width excludes the gap
        // after its last item.
        widestRow = std::max(widestRow, x + size.width());
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The height is the finished rows plus the open row. Empty input gives a height of 0, and a
    // width of 0 or the proposed width.
    return {finite ? *proposedWidth : widestRow, finishedRows + rowHeight};
}

std::vector<QPointF> VexoFlowLayout::placements(const std::vector<QSizeF>& sizes, const QRectF& bounds, qreal spacing,
                                                qreal lineSpacing) {
    std::vector<QPointF> out;
    out.reserve(sizes.size());
    qreal x = bounds.left(), y = bounds.top(), rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // The half point of slack lets an item that overflows by a hair stay on its row. The limit
        // here is measured from bounds.left() rather than from 0.
        if (x > bounds.left() && x + size.width() > bounds.right() + 0.5) {
            y += rowHeight + lineSpacing;
            x = bounds.left();
            rowHeight = 0;
        }
        out.emplace_back(x, y);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return out;
}

void VexoFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int VexoFlowLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* VexoFlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// Returning null for an out-of-range index is what stops the destructor's loop.
QLayoutItem* VexoFlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

// The order must match setGeometry's filter of items_, because the two lists are paired by index.
std::vector<QSizeF> VexoFlowLayout::idealSizes() const {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<std::size_t>(items_.size()));
    for (auto* item : items_) {
        if (item->isEmpty()) continue;  // hidden widgets take no place
        sizes.emplace_back(item->sizeHint());
    }
    return sizes;
}

namespace {

// Rounds up, so an item never gets less room than its fractional hint.
QSize ceilSize(const QSizeF& size) {
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

}  // namespace

// This is the unconstrained size, with all shown items on one row.
QSize VexoFlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    return ceilSize(sizeThatFits(idealSizes(), std::nullopt, spacing_, lineSpacing_)) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The largest width and the largest height among shown items, taken separately, plus the margins.
QSize VexoFlowLayout::minimumSize() const {
    QSize widest;
    for (const QSizeF& size : idealSizes()) widest = widest.expandedTo(ceilSize(size));
    const QMargins m = contentsMargins();
    return widest + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int VexoFlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // Wraps at the width inside the margins, then rounds the height up.
    const qreal inner = width - m.left() - m.right();
    return static_cast<int>(std::ceil(sizeThatFits(idealSizes(), inner, spacing_, lineSpacing_).height())) + m.top() +
           m.bottom();
}

// Positions round to the nearest pixel and sizes round up. The shown items and the sizes come from
// the same isEmpty filter over items_, so index i in points, sizes and shown refers to one item.
void VexoFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRectF bounds = QRectF(rect).marginsRemoved(QMarginsF(contentsMargins()));
    std::vector<QLayoutItem*> shown;
    for (auto* item : items_) {
        if (!item->isEmpty()) shown.push_back(item);
    }
    const auto sizes = idealSizes();
    const auto points = placements(sizes, bounds, spacing_, lineSpacing_);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setGeometry(QRect(QPoint(static_cast<int>(std::lround(points[i].x())),
                                           static_cast<int>(std::lround(points[i].y()))),
                                    ceilSize(sizes[i])));
    }
}

}  // namespace vexo
