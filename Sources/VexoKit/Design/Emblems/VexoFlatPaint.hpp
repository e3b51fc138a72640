#pragma once

#include <QColor>

class QPainter;
class QPainterPath;

namespace vexo {

/// How one emblem shape is filled or stroked: with a colour, or as a cut-out that removes the
/// fraction `strength` (0…1) of what the emblem has drawn beneath it (destination-out).
struct VexoFlatPaint {
    enum class Kind { color, cutout };

    Kind kind = Kind::color;
    QColor colorValue;
    double strength = 0;

    static VexoFlatPaint color(const QColor& color);
    static VexoFlatPaint cutout(double strength);

    /// Each draws inside its own saved painter state; strokes have round caps and joins.
    void fill(QPainter& painter, const QPainterPath& path) const;
    void stroke(QPainter& painter, const QPainterPath& path, double width) const;

    /// The colour drawn with: the colour, or black at alpha `strength` for a cut-out.
    QColor ink() const;
};

}  // namespace vexo
