/*
 * Arranges the layout's non-empty items in a grid whose column count follows the available width
 * and whose rows take the height of their tallest item. `columnCount` and `columnWidth` do the
 * arithmetic, and `arrange` walks the visible items one row at a time. `arrange` serves both
 * measuring, for `sizeHint` and `heightForWidth`, and placing, for `setGeometry`. Items added
 * through `addItem` are owned by the layout and deleted with it.
 */
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QWidget>

namespace vexo {

KesraAdaptiveGridLayout::KesraAdaptiveGridLayout(double minimumColumnWidth, double columnSpacing, double rowSpacing,
                                                 QWidget* parent)
    : QLayout(parent), minimumColumnWidth_(minimumColumnWidth), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing) {
    // Zero margins, so the whole rect given to `setGeometry` is grid.
    setContentsMargins(0, 0, 0, 0);
}

// `takeAt(0)` returns null once the list is empty, which ends the loop after every owned item is
// deleted.
KesraAdaptiveGridLayout::~KesraAdaptiveGridLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

int KesraAdaptiveGridLayout::columnCount(double width, double minimumColumnWidth, double columnSpacing) {
    const double step = minimumColumnWidth + columnSpacing;
    // The negated test also catches a NaN step.
    if (!std::isfinite(width) || !(step > 0)) return 1;
    // The added spacing accounts for there being one gap fewer than columns: width 500, minimum
    // 150, spacing 10 gives ⌊510 / 160⌋ = 3.
    const double count = std::floor((width + columnSpacing) / step);
    if (!(count >= 1)) return 1;
    // The cap keeps the cast to int in range for huge widths.
    return count > 1000 ? 1000 : static_cast<int>(count);
}

double KesraAdaptiveGridLayout::columnWidth(double width, int columns, double columnSpacing) {
    columns = std::max(columns, 1);
    // Width 500, 3 columns, spacing 10 gives (500 − 20) / 3 = 160; clamped at 0 when the gaps
    // alone exceed the width.
    return std::max(0.0, (width - (columns - 1) * columnSpacing) / columns);
}

int KesraAdaptiveGridLayout::columnCountFor(int width) const {
    return columnCount(width, minimumColumnWidth_, columnSpacing_);
}

void KesraAdaptiveGridLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* KesraAdaptiveGridLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* KesraAdaptiveGridLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize KesraAdaptiveGridLayout::sizeHint() const {
    const int width = static_cast<int>(std::ceil(minimumColumnWidth_));
    // The hint's height is what the items need when laid out in the minimum column width.
    return {width, arrange(QRect(0, 0, width, 0), false)};
}

QSize KesraAdaptiveGridLayout::minimumSize() const {
    return {static_cast<int>(std::ceil(minimumColumnWidth_)), 0};
}

int KesraAdaptiveGridLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// The base call records the rect, which `arrange` later checks through `geometry()` before
// mirroring.
void KesraAdaptiveGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int KesraAdaptiveGridLayout::arrange(const QRect& rect, bool apply) const {
    std::vector<QLayoutItem*> visible;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) visible.push_back(item);
    }
    // With no visible items the grid takes no height.
    if (visible.empty()) return 0;
    const int columns = columnCountFor(rect.width());
    const double cellWidth = columnWidth(rect.width(), columns, columnSpacing_);
    // Every item gets the same whole-pixel width, so width-dependent heights are measured at the
    // width actually applied.
    const int itemWidth = std::max(0, static_cast<int>(std::floor(cellWidth)));
    double y = rect.top();
    for (std::size_t start = 0; start < visible.size(); start += static_cast<std::size_t>(columns)) {
        const std::size_t end = std::min(visible.size(), start + static_cast<std::size_t>(columns));
        std::vector<int> heights;
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            QLayoutItem* item = visible[i];
            // An item whose height depends on its width is asked at the cell width; others give
            // their preferred height.
            const int height = item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
            heights.push_back(height);
            rowHeight = std::max(rowHeight, height);
        }
        if (apply) {
            for (std::size_t i = start; i < end; ++i) {
                const int column = static_cast<int>(i - start);
                // The x position stays fractional until rounding, so rounding errors do not build
                // up across the columns.
                const double x = rect.left() + column * (cellWidth + columnSpacing_);
                const int height = heights[i - start];
                // Shorter items are centred in the row: a row 40 high with an item 30 high puts it
                // 5 below the row's top.
                const double top = y + (rowHeight - height) / 2.0;
                QRect cell(static_cast<int>(std::round(x)), static_cast<int>(std::round(top)), itemWidth, height);
                if (geometry().isValid() && parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft) {
                    // Mirrors the cell within `rect`: with `rect` spanning 0…499, a cell spanning
                    // 0…159 moves to 340…499.
                    cell.moveLeft(rect.left() + rect.right() - cell.right());
                }
                visible[i]->setGeometry(cell);
            }
        }
        y += rowHeight;
        // Row spacing goes only between rows, never after the last.
        if (end < visible.size()) y += rowSpacing_;
    }
    // Measured from `rect.top()`, so the result is the same whether or not the items are placed.
    return static_cast<int>(std::ceil(y - rect.top()));
}

}  // namespace vexo
