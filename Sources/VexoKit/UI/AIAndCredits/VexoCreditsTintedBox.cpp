/*
 * Paints a rounded or capsule-shaped background behind whatever layout the caller installs. The
 * fill and the optional inner edge can be changed at run time.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

VexoCreditsTintedBox::VexoCreditsTintedBox(const QColor& fill, qreal cornerRadius, std::optional<QColor> stroke,
                                           QWidget* parent)
    : QWidget(parent), fill_(fill), cornerRadius_(cornerRadius), stroke_(stroke) {}

void VexoCreditsTintedBox::setColours(const QColor& fill, std::optional<QColor> stroke) {
    fill_ = fill;
    stroke_ = stroke;
    update();
}

void VexoCreditsTintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The capsule radius is taken from the current bounds, so a capsule stays a capsule as the box
    // resizes.
    const qreal radius = cornerRadius_ < 0 ? VexoGlassShape::capsuleRadius(bounds) : cornerRadius_;
    VexoGlassShape::fill(painter, bounds, radius, fill_);
    if (stroke_) VexoGlassShape::strokeInside(painter, bounds, radius, *stroke_);
}

}  // namespace vexo
