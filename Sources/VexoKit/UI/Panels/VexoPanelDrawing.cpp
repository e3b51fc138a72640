/*
 * Stateless drawing helpers shared by panel widgets. They size a symbol from a point size, fade
 * colours, mirror rectangles for right-to-left layouts, paint a centred symbol pixmap, and draw or
 * wrap text with an ellipsis. Every function takes its painter, font and colour as arguments and
 * keeps nothing between calls, so they can be called in any order from any paint event.
 */
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

// The side is 1.2 times the point size before ViewLength makes it whole pixels, so 10 points
// starts from 12.
int VexoPanelDrawing::symbolSide(double points) { return ViewLength::wholePixels(points * 1.2); }

QColor VexoPanelDrawing::withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

// Only x is reflected. A rect at x 4 and 12 wide, in a box 100 wide, lands at x 84 (100 − 4 − 12);
// y and size are unchanged.
QRectF VexoPanelDrawing::mirrored(const QRectF& rect, qreal width, bool rightToLeft) {
    if (!rightToLeft) return rect;
    return {width - rect.x() - rect.width(), rect.y(), rect.width(), rect.height()};
}

void VexoPanelDrawing::drawSymbol(QPainter& painter, const QString& symbolName, const QRectF& rect,
                                  const QColor& color) {
    // The symbol is a square on the rect's smaller side, so a wide rect still gets an undistorted
    // icon. Nothing is drawn when that side comes to zero or less.
    const int side = ViewLength::wholePixels(std::min(rect.width(), rect.height()));
    if (side <= 0) return;
    // Sharp at the scale the painter really draws at (a widget rendered into a larger image too).
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The square root of the determinant's absolute value is the transform's uniform scale: a 2×
    // scale has determinant 4, so the root is 2. The absolute value keeps a mirrored transform's
    // negative determinant usable.
    const qreal transformScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    // The max keeps a shrinking transform from lowering the ratio below the device's own. The
    // clamp bounds the pixmap scale to 1…8, so device ratio 2 with transform scale 3 gives 6.
    const qreal ratio = std::clamp(std::max(deviceRatio, deviceRatio * transformScale), qreal(1), qreal(8));
    const QPixmap pixmap = VexoSymbolIcons::pixmap(symbolName, side, color, ratio);
    // Centring uses the whole-pixel side rather than the rect's size, so the pixmap stays centred
    // in a non-square rect.
    const QPointF topLeft(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0);
    painter.drawPixmap(topLeft, pixmap);
}

void VexoPanelDrawing::drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                                const QRectF& rect, Qt::Alignment horizontal, Qt::TextElideMode elide) {
    if (text.isEmpty() || rect.width() <= 0) return;
    // Save and restore keep the caller's font and pen intact.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // The extra half pixel of room keeps text whose measured width only just exceeds the rect from
    // being elided.
    const QString shown = QFontMetricsF(font).elidedText(text, elide, rect.width() + 0.5);
    painter.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

QStringList VexoPanelDrawing::wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QStringList lines;
    // Writing !(width > 0) also rejects a NaN width.
    if (text.isEmpty() || maxLines < 1 || !(width > 0)) return lines;
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int consumed = 0;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const int start = line.textStart();
        const int length = line.textLength();
        consumed = start + length;
        // On the last allowed line, with text still left over, the whole remainder from this
        // line's start is collapsed to single spaces and elided. With maxLines 2, line two holds
        // everything after its start, ending in an ellipsis.
        if (lines.size() == maxLines - 1 && consumed < text.size()) {
            // The last line takes the rest, cut with an ellipsis.
            lines << metrics.elidedText(text.mid(start).simplified(), Qt::ElideRight, width + 0.5);
            consumed = static_cast<int>(text.size());
            break;
        }
        // Trimming drops the spaces left at the break.
        lines << text.mid(start, length).trimmed();
    }
    layout.endLayout();
    return lines;
}

qreal VexoPanelDrawing::textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal VexoPanelDrawing::lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

}  // namespace vexo
