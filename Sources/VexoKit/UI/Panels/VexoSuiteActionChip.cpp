/*
 * A capsule button for one quick-action chip. It holds its own copies of the presenter's Chip
 * (title, symbol, tint, opacities, foreground, help text) and Metrics (point sizes and paddings).
 * sizeHint and paintEvent lay out the same row: padding, symbol square, chip spacing, title,
 * padding. The painted content therefore fits the hinted size, and in right-to-left each piece is
 * mirrored across the width.
 */
#include "VexoKit/UI/Panels/VexoSuiteActionChip.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

VexoSuiteActionChip::VexoSuiteActionChip(const VexoSuiteQuickActionsPresenter::Chip& chip,
                                         const VexoSuiteQuickActionsPresenter::Metrics& metrics, QWidget* parent)
    : QAbstractButton(parent), chip_(chip), metrics_(metrics) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The chip cannot be reached with Tab; it responds only to clicks.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(chip_.helpText);
    setText(chip_.title);
    setAccessibleName(chip_.title);
}

QFont VexoSuiteActionChip::titleFont() const { return VexoFonts::system(metrics_.titlePoints, QFont::DemiBold); }

QSize VexoSuiteActionChip::sizeHint() const {
    const QFont font = titleFont();
    const int symbol = VexoPanelDrawing::symbolSide(metrics_.symbolPoints);
    // With padding 10, a symbol side of 14, spacing 6 and a title 50 wide, the hint is 90 wide.
    const qreal width = 2 * metrics_.chipHorizontalPadding + symbol + VexoSuiteQuickActionsPresenter::chipSpacing +
                        VexoPanelDrawing::textWidth(chip_.title, font);
    // The height is the taller of the symbol and the title's line, plus the vertical padding on
    // both sides.
    const qreal height = 2 * metrics_.chipVerticalPadding + std::max<qreal>(symbol, VexoPanelDrawing::lineHeight(font));
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void VexoSuiteActionChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    // The fill and the edge use the same tint at separate opacities taken from the chip.
    VexoGlassShape::fill(painter, bounds, radius, VexoPanelDrawing::withOpacity(chip_.tint, chip_.fillOpacity));
    VexoGlassShape::strokeInside(painter, bounds, radius, VexoPanelDrawing::withOpacity(chip_.tint, chip_.borderOpacity));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal width = bounds.width();
    const int symbol = VexoPanelDrawing::symbolSide(metrics_.symbolPoints);
    qreal x = metrics_.chipHorizontalPadding;
    const QRectF symbolRect(x, (bounds.height() - symbol) / 2, symbol, symbol);
    VexoPanelDrawing::drawSymbol(painter, chip_.symbolName, VexoPanelDrawing::mirrored(symbolRect, width, rtl),
                                 chip_.foreground);
    x += symbol + VexoSuiteQuickActionsPresenter::chipSpacing;
    // The title gets whatever remains after the symbol and the trailing padding, never below zero.
    // drawLine elides a title that is longer than that.
    const QRectF titleRect(x, 0, std::max<qreal>(0, width - x - metrics_.chipHorizontalPadding), bounds.height());
    VexoPanelDrawing::drawLine(painter, chip_.title, titleFont(), chip_.foreground,
                               VexoPanelDrawing::mirrored(titleRect, width, rtl), rtl ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace vexo
