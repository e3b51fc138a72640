#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace vexo {

/// The rounded shapes of the glass look. A border is a stroke drawn inside the shape's edge
/// (inset by half its width) with flat caps and miter joins; a capsule is a rounded rectangle
/// whose radius is half its shorter side.
struct VexoGlassShape {
    static QPainterPath roundedRect(const QRectF& rect, qreal radius);
    static qreal capsuleRadius(const QRectF& rect);
    static void fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
    static void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1.0);
};

}  // namespace vexo
