/*
 * Draws three shapes that several emblems share, using only the tone's named paints, so the same
 * geometry works on white glass and on flat tones. Each function sets up its own paths in
 * design-space coordinates and paints them in back-to-front order.
 */
#include "VexoKit/Design/Emblems/VexoFlatDraw.hpp"

#include <QPainter>
#include <QPainterPath>

#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"

namespace vexo {
namespace {

/// The artwork's paths fill by the nonzero winding rule, set on each path as it is built.
QPainterPath roundedRect(double x, double y, double w, double h, double r) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

}  // namespace

void VexoFlatDraw::displayFrame(QPainter& painter, const VexoEmblemTone& tone) {
    // Fills the screen first and then strokes its edge, so the 3-unit outline lies on top of the
    // fill.
    const QPainterPath screen = roundedRect(21, 25, 58, 39, 8.5);
    tone.soft().fill(painter, screen);
    tone.primary().stroke(painter, screen, 3);
    // The stand is a short rounded bar below the screen, with its bottom edge at y 74.6.
    tone.primaryAlpha(0.82).fill(painter, roundedRect(38, 70, 24, 4.6, 2.3));
}

void VexoFlatDraw::foldedSheet(QPainter& painter, const VexoEmblemTone& tone) {
    QPainterPath page;
    page.setFillRule(Qt::WindingFill);
    // The outline runs from the top edge to the diagonal cut of the corner, from (56, 22) to (73,
    // 39), and the other three corners are rounded with a radius of 6.
    page.moveTo(33, 22);
    page.lineTo(56, 22);
    page.lineTo(73, 39);
    page.lineTo(73, 72);
    page.cubicTo(73, 75.3, 70.3, 78, 67, 78);
    page.lineTo(33, 78);
    page.cubicTo(29.7, 78, 27, 75.3, 27, 72);
    page.lineTo(27, 28);
    page.cubicTo(27, 24.7, 29.7, 22, 33, 22);
    page.closeSubpath();
    tone.primary().fill(painter, page);

    // The fold is drawn over the page, filling the cut corner's triangle with a rounded inner
    // bend.
    QPainterPath fold;
    fold.setFillRule(Qt::WindingFill);
    fold.moveTo(56, 22);
    fold.lineTo(56, 34);
    fold.cubicTo(56, 36.8, 58.2, 39, 61, 39);
    fold.lineTo(73, 39);
    fold.closeSubpath();
    (tone.isWhiteGlass ? VexoFlatPaint::cutout(0.55) : tone.accent()).fill(painter, fold);
}

void VexoFlatDraw::splitShield(QPainter& painter, const VexoEmblemTone& tone) {
    QPainterPath left;
    left.setFillRule(Qt::WindingFill);
    // The left half stops at x 48.7 and the right half starts at x 51.3, which leaves the 2.6-unit
    // gap down the middle.
    left.moveTo(48.7, 23);
    left.lineTo(27, 31.4);
    left.cubicTo(27, 49.4, 33.8, 65.4, 48.7, 76);
    left.closeSubpath();
    tone.primary().fill(painter, left);

    QPainterPath right;
    right.setFillRule(Qt::WindingFill);
    right.moveTo(51.3, 23);
    right.lineTo(73, 31.4);
    right.cubicTo(73, 49.4, 66.2, 65.4, 51.3, 76);
    right.closeSubpath();
    // The right half uses `mid`, so the two halves differ in shade.
    tone.mid().fill(painter, right);
}

}  // namespace vexo
