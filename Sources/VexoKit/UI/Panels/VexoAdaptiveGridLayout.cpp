/*
 * Lays out child items in a grid of equal-width columns, as many as fit the width given, filling
 * row by row and skipping items that report themselves empty. setGeometry places items through
 * arrange with apply set, while heightForWidth runs the same arrange only to measure. sizeHint and
 * minimumSize pick a width and then ask heightForWidth for the matching height. The layout owns
 * the items it is given and deletes any still held when it is destroyed.
 */
#include "VexoKit/UI/Panels/VexoAdaptiveGridLayout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QWidget>

namespace vexo {

VexoAdaptiveGridLayout::VexoAdaptiveGridLayout(qreal minimumColumnWidth, qreal spacing, qreal rowSpacing,
                                               QWidget* parent)
    : QLayout(parent), minimumColumnWidth_(minimumColumnWidth), spacing_(spacing), rowSpacing_(rowSpacing) {
    // Margins start at zero, but arrange and the size hints still subtract and add whatever
    // margins are set later.
    setContentsMargins(0, 0, 0, 0);
}

// takeAt(0) returns null once the list is empty, which ends the loop.
VexoAdaptiveGridLayout::~VexoAdaptiveGridLayout() {
    while (auto* item = takeAt(0)) delete item;
}

int VexoAdaptiveGridLayout::columnCount(qreal width, qreal minimum, qreal spacing) {
    // A non-finite or non-positive width or minimum gives a single column, so arrange never
    // divides by zero columns.
    if (!std::isfinite(width) || !std::isfinite(minimum) || minimum <= 0 || width <= 0) return 1;
    // n columns need n-1 gaps, so one spacing is added to the width. For example, width 500,
    // minimum 150 and spacing 10 give floor(510 / 160) = 3 columns.
    const double columns = std::floor((width + spacing) / (minimum + spacing));
    // The clamp keeps at least one column when even one minimum doesn't fit, and it bounds the
    // count before the cast to int.
    return static_cast<int>(std::clamp(columns, 1.0, 4096.0));
}

void VexoAdaptiveGridLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    // invalidate drops cached sizes so that the parent asks for the new size hints.
    invalidate();
}

int VexoAdaptiveGridLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* VexoAdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* VexoAdaptiveGridLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int VexoAdaptiveGridLayout::arrange(const QRect& rect, bool apply) const {
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    std::vector<QLayoutItem*> shown;
    for (auto* item : items_) {
        if (!item->isEmpty()) shown.push_back(item);
    }
    // With no shown items the height is 0, and the margins are not added.
    if (shown.empty()) return 0;
    const qreal width = bounds.width();
    const int columns = columnCount(width);
    // The columns share what the gaps leave. For example, width 500, 3 columns and spacing 10 give
    // (500 - 20) / 3 = 160.
    const qreal columnWidth = std::max<qreal>(0, (width - (columns - 1) * spacing_) / columns);
    // Each cell is floored to whole pixels, and heights are measured at that same width, so a
    // placed item gets the width it was measured at.
    const int cellWidth = static_cast<int>(std::floor(columnWidth));
    const bool rightToLeft = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;

    qreal y = bounds.top();
    for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(columns)) {
        const std::size_t end = std::min(shown.size(), start + static_cast<std::size_t>(columns));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            const auto* item = shown[i];
            // Items that wrap are measured at the cell width; the others use their preferred
            // height. The tallest item sets the height of its row.
            const int height = item->hasHeightForWidth() ? item->heightForWidth(cellWidth) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
        }
        if (apply) {
            for (std::size_t i = start; i < end; ++i) {
                const auto column = static_cast<qreal>(i - start);
                qreal x = bounds.left() + column * (columnWidth + spacing_);
                // In right-to-left layouts the offset is mirrored inside the bounds. For example,
                // with left 0, width 500 and column width 160, column 0 moves from x 0 to x 340.
                if (rightToLeft) x = bounds.left() + width - (x - bounds.left()) - columnWidth;
                // Only x and y are rounded; every cell in a row gets the same floored width and
                // the same row height.
                shown[i]->setGeometry(QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                                            cellWidth, rowHeight));
            }
        }
        // The row spacing is added after every row, including the last one; the return value takes
        // it back off.
        y += rowHeight + rowSpacing_;
    }
    const QMargins m = contentsMargins();
    // The trailing row spacing is removed, and the top and bottom margins taken off at the start
    // are added back.
    return static_cast<int>(std::ceil(y - rowSpacing_ - bounds.top())) + m.top() + m.bottom();
}

QSize VexoAdaptiveGridLayout::sizeHint() const {
    // Ideally every item side by side at its own width, at least the minimum column width.
    int width = 0;
    int shown = 0;
    for (auto* item : items_) {
        if (item->isEmpty()) continue;
        // Each shown item counts at least the minimum column width, rounded up.
        width += std::max(item->sizeHint().width(), static_cast<int>(std::ceil(minimumColumnWidth_)));
        ++shown;
    }
    if (shown > 1) width += static_cast<int>(std::ceil((shown - 1) * spacing_));
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    // The height is whatever heightForWidth gives at that total width.
    return {width, heightForWidth(width)};
}

QSize VexoAdaptiveGridLayout::minimumSize() const {
    const QMargins m = contentsMargins();
    int width = 0;
    for (auto* item : items_) {
        // The widest minimum width of any shown item is used, so any single item fits in a
        // one-column layout.
        if (!item->isEmpty()) width = std::max(width, item->minimumSize().width());
    }
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

// arrange reads only the left, top and width of the rectangle, so a height of 0 is enough for
// measuring.
int VexoAdaptiveGridLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void VexoAdaptiveGridLayout::setGeometry(const QRect& rect) {
    // The base class records the geometry first; then the items are placed within it.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

}  // namespace vexo
