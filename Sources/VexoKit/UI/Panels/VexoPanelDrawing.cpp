#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

int VexoPanelDrawing::symbolSide(double points) { return ViewLength::wholePixels(points * 1.2); }

QColor VexoPanelDrawing::withOpacity(const QColor& color, double opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

QRectF VexoPanelDrawing::mirrored(const QRectF& rect, qreal width, bool rightToLeft) {
    if (!rightToLeft) return rect;
    return {width - rect.x() - rect.width(), rect.y(), rect.width(), rect.height()};
}

void VexoPanelDrawing::drawSymbol(QPainter& painter, const QString& symbolName, const QRectF& rect,
                                  const QColor& color) {
    const int side = ViewLength::wholePixels(std::min(rect.width(), rect.height()));
    if (side <= 0) return;
    // Sharp at the scale the painter really draws at (a widget rendered into a larger image too).
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal transformScale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const qreal ratio = std::clamp(std::max(deviceRatio, deviceRatio * transformScale), qreal(1), qreal(8));
    const QPixmap pixmap = VexoSymbolIcons::pixmap(symbolName, side, color, ratio);
    const QPointF topLeft(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0);
    painter.drawPixmap(topLeft, pixmap);
}

void VexoPanelDrawing::drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                                const QRectF& rect, Qt::Alignment horizontal, Qt::TextElideMode elide) {
    if (text.isEmpty() || rect.width() <= 0) return;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, elide, rect.width() + 0.5);
    painter.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

qreal VexoPanelDrawing::textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

qreal VexoPanelDrawing::lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

}  // namespace vexo
