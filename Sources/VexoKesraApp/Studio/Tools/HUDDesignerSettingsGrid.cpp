/*
 * Lays out two given widgets, the placement and style columns, by hand rather than through a
 * layout. cells() turns a width into a column count, a whole-pixel cell width and the step from
 * one column's start to the next. With two or more columns the style widget sits beside the
 * placement widget at the top, otherwise below it after kRowSpacing. measure() answers
 * heightForWidth and sizeHint without moving anything, while arrange() computes the same height
 * and also places both children on each resize and each layout request.
 */
#include "VexoKesraApp/Studio/Tools/HUDDesignerSettingsGrid.hpp"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QStyle>

#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"

namespace vexo {

namespace {

// Column count, cell width floored to whole pixels, and the unrounded stride from one column's
// start to the next.
struct Cells {
    int columns;
    int cellWidth;
    double step;
};

Cells cells(int width) {
    const int columns = KesraAdaptiveGridLayout::columnCount(width, HUDDesignerSettingsGrid::kMinimumColumnWidth,
                                                             HUDDesignerSettingsGrid::kColumnSpacing);
    const double cell = KesraAdaptiveGridLayout::columnWidth(width, columns, HUDDesignerSettingsGrid::kColumnSpacing);
    // The step keeps the fractional cell width: with a cell of 330.4 each cell is 330 wide and the
    // second column starts at round(348.4), that is 348.
    return {columns, static_cast<int>(std::floor(cell)), cell + HUDDesignerSettingsGrid::kColumnSpacing};
}

}  // namespace

HUDDesignerSettingsGrid::HUDDesignerSettingsGrid(QWidget* placement, QWidget* style, QWidget* parent)
    : QWidget(parent), placement_(placement), style_(style) {
    // Both widgets become children of this grid and are dereferenced without a null check, so
    // neither may be null.
    placement_->setParent(this);
    style_->setParent(this);
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

int HUDDesignerSettingsGrid::heightOf(const QWidget* widget, int width) {
    // Widgets without height-for-width, or answering a negative height, fall back to the height of
    // their size hint.
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return height >= 0 ? height : widget->sizeHint().height();
}

int HUDDesignerSettingsGrid::columnCount() const { return cells(width()).columns; }

QSize HUDDesignerSettingsGrid::sizeHint() const {
    // 658 wide, which is two minimum columns and one gap: 2 × 320 + 18.
    const int width = static_cast<int>(2 * kMinimumColumnWidth + kColumnSpacing);
    return {width, measure(width)};
}

QSize HUDDesignerSettingsGrid::minimumSizeHint() const {
    // The height is 0 because the real height comes from heightForWidth.
    return {std::max(placement_->minimumSizeHint().width(), style_->minimumSizeHint().width()), 0};
}

int HUDDesignerSettingsGrid::heightForWidth(int width) const { return measure(width); }

int HUDDesignerSettingsGrid::measure(int width) const {
    const Cells grid = cells(width);
    const int first = heightOf(placement_, grid.cellWidth);
    const int second = heightOf(style_, grid.cellWidth);
    // Must give the same result as the return line of arrange, so change both together.
    return grid.columns >= 2 ? std::max(first, second) : first + kRowSpacing + second;
}

void HUDDesignerSettingsGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool HUDDesignerSettingsGrid::event(QEvent* event) {
    // A child's hints changed, so this widget publishes its own new hint and places the children
    // again at the current width.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

int HUDDesignerSettingsGrid::arrange(int width, bool apply) {
    const Cells grid = cells(width);
    const int first = heightOf(placement_, grid.cellWidth);
    const int second = heightOf(style_, grid.cellWidth);
    if (apply) {
        const Qt::LayoutDirection direction = layoutDirection();
        // visualRect mirrors each cell inside rect(), so in right-to-left the placement cell lands
        // at the right edge and the style cell to its left.
        placement_->setGeometry(QStyle::visualRect(direction, rect(), QRect(0, 0, grid.cellWidth, first)));
        const QRect styleCell = grid.columns >= 2
                                    ? QRect(static_cast<int>(std::round(grid.step)), 0, grid.cellWidth, second)
                                    : QRect(0, first + kRowSpacing, grid.cellWidth, second);
        style_->setGeometry(QStyle::visualRect(direction, rect(), styleCell));
    }
    return grid.columns >= 2 ? std::max(first, second) : first + kRowSpacing + second;
}

}  // namespace vexo
