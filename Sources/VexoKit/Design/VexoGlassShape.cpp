/*
 * Builds rounded-rectangle paths with the radius clamped to the shape, and fills or strokes them
 * on an antialiased painter that is saved and restored around each call.
 */
#include "VexoKit/Design/VexoGlassShape.hpp"

#include <algorithm>

#include <QPainter>
#include <QPen>

namespace vexo {

QPainterPath VexoGlassShape::roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    // Clamping to half the shorter side turns an oversized radius into a capsule, and a negative
    // radius gives square corners.
    const qreal r = std::clamp(radius, qreal(0), std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

qreal VexoGlassShape::capsuleRadius(const QRectF& rect) { return std::min(rect.width(), rect.height()) / 2; }

void VexoGlassShape::fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(roundedRect(rect, radius));
    painter.restore();
}

void VexoGlassShape::strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside rect. The radius shrinks by
    // the same amount so the border follows the fill's curve. Example: width 1 on radius 8 strokes
    // a rect inset by 0.5 at radius 7.5.
    const qreal inset = width / 2;
    painter.drawPath(roundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset));
    painter.restore();
}

}  // namespace vexo
