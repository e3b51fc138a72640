/*
 * Fills or strokes a path with one flat paint, either a colour or a destination-out cut-out. Both
 * drawing calls wrap their work in save and restore, so the antialiasing and composition mode set
 * by `prepare` are undone before the next shape.
 */
#include "VexoKit/Design/Emblems/VexoFlatPaint.hpp"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace vexo {
namespace {

void prepare(QPainter& painter, const VexoFlatPaint& paint) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With destination-out, only the source's alpha matters: it removes that fraction of whatever
    // was already drawn.
    if (paint.kind == VexoFlatPaint::Kind::cutout) painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
}

}  // namespace

VexoFlatPaint VexoFlatPaint::color(const QColor& color) {
    return {.kind = Kind::color, .colorValue = color, .strength = 0};
}

VexoFlatPaint VexoFlatPaint::cutout(double strength) {
    // Strength is clamped to 0…1 here, so later code can use it directly as an alpha.
    return {.kind = Kind::cutout, .colorValue = {}, .strength = std::clamp(strength, 0.0, 1.0)};
}

QColor VexoFlatPaint::ink() const {
    if (kind == Kind::color) return colorValue;
    // A cut-out's colour is black only by convention; in destination-out only its alpha,
    // `strength`, has any effect.
    QColor black(0, 0, 0);
    black.setAlphaF(static_cast<float>(strength));
    return black;
}

void VexoFlatPaint::fill(QPainter& painter, const QPainterPath& path) const {
    painter.save();
    prepare(painter, *this);
    painter.fillPath(path, ink());
    painter.restore();
}

void VexoFlatPaint::stroke(QPainter& painter, const QPainterPath& path, double width) const {
    painter.save();
    prepare(painter, *this);
    painter.strokePath(path, QPen(ink(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

}  // namespace vexo
