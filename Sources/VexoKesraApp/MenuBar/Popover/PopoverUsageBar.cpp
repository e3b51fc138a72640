/*
 * Draws a thin capsule bar. set stores the fraction, minimum fill and tint and asks for a repaint;
 * paintEvent then draws the track and a fill whose width comes from fillWidth.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverUsageBar.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

PopoverUsageBar::PopoverUsageBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double PopoverUsageBar::fillWidth(double width, double fraction, double minimumFill) {
    // A NaN or infinite fraction counts as 0, a negative one clamps to 0, and one at or above 1
    // fills the whole width. minimumFill then sets the floor, so width 200, fraction 0.01 and
    // minimum 4 give 4, not 2.
    const double share = std::isfinite(fraction) ? fraction : 0;
    const double w = share < 1 ? width * std::max(share, 0.0) : width;
    return std::max(minimumFill, w);
}

void PopoverUsageBar::set(double fraction, double minimumFill, const QColor& tint) {
    fraction_ = fraction;
    minimumFill_ = minimumFill;
    tint_ = tint;
    update();
}

void PopoverUsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    VexoGlassShape::fill(painter, track, VexoGlassShape::capsuleRadius(track), QColor(255, 255, 255, 23));
    const double fill = fillWidth(track.width(), fraction_, minimumFill_);
    // With no minimum and no share the fill is 0, and only the track is drawn.
    if (fill <= 0) return;
    const QRectF bar(0, 0, fill, track.height());
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    QColor faded = tint_;
    faded.setAlphaF(0.55f);
    gradient.setColorAt(0, tint_);
    gradient.setColorAt(1, faded);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(VexoGlassShape::roundedRect(bar, VexoGlassShape::capsuleRadius(bar)));
}

}  // namespace vexo
