/*
 * Draws a fixed-height capsule bar. paintEvent always paints the full track, then a second capsule
 * whose width fillWidth derives from the stored ratio. In right-to-left layouts that capsule is
 * anchored to the right edge. setValue stores a new ratio and tint and repaints only when one of
 * them changed.
 */
#include "VexoKit/UI/AIAndCredits/VexoCompactProgressBar.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

VexoCompactProgressBar::VexoCompactProgressBar(double ratio, const QColor& tint, QWidget* parent)
    : QWidget(parent), ratio_(ratio), tint_(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

void VexoCompactProgressBar::setValue(double ratio, const QColor& tint) {
    // Exact comparison skips redundant repaints; a NaN ratio never equals itself, so setting NaN
    // always repaints.
    if (ratio == ratio_ && tint == tint_) return;
    ratio_ = ratio;
    tint_ = tint;
    update();
}

qreal VexoCompactProgressBar::fillWidth(double ratio, qreal width) {
    // NaN is tested first because every comparison with NaN is false, so ratio <= 0 alone would
    // let it through.
    if (std::isnan(ratio) || ratio <= 0 || width <= 0) return 0;
    const double clamped = std::min(ratio, 1.0);
    // For example, on a 200-wide track a ratio of 0.01 gives 2, raised to 4; a ratio of 1.5 clamps
    // to 1 and gives 200; a track narrower than 4 caps the fill at its own width.
    return std::min<qreal>(width, std::max<qreal>(kMinimumFill, clamped * width));
}

void VexoCompactProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    VexoGlassShape::fill(painter, track, VexoGlassShape::capsuleRadius(track), VexoGlassTokens::surface2());
    const qreal fill = fillWidth(ratio_, track.width());
    if (fill <= 0) return;
    QRectF bar(track.left(), track.top(), fill, track.height());
    // moveRight keeps the width and shifts the fill so it grows from the right edge.
    if (layoutDirection() == Qt::RightToLeft) bar.moveRight(track.right());
    VexoGlassShape::fill(painter, bar, VexoGlassShape::capsuleRadius(bar), tint_);
}

}  // namespace vexo
