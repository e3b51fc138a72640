/*
 * Draws a horizontal progress capsule: a dim track across the full width and a coloured fill whose
 * length follows the clamped progress. The static `paint` does all the drawing, so the widget's
 * `paintEvent` only hands it its rect and model.
 */
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

KesraBarMeterView::KesraBarMeterView(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    // The height is fixed at the hint, while the width stretches to whatever the layout offers.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KesraBarMeterView::setModel(Model model) {
    model_ = std::move(model);
    // A new model may carry a new height, so the layout is asked to measure again before the
    // repaint.
    updateGeometry();
    update();
}

double KesraBarMeterView::clampedProgress(double progress) {
    // The negated comparison sends NaN and negatives to 0.
    if (!(progress >= 0)) return 0;
    return std::min(progress, 1.0);
}

double KesraBarMeterView::fillWidth(double progress, double width, double height) {
    // The fill never gets shorter than its own height, so it stays a round cap: progress 0.02,
    // width 200, height 8 gives max(8, 4) = 8.
    return std::max(height, clampedProgress(progress) * width);
}

QSize KesraBarMeterView::sizeHint() const {
    return {100, ViewLength::ceilPixels(model_.height)};
}

void KesraBarMeterView::paint(QPainter& painter, const QRectF& rect, const Model& model) {
    // The bar is no taller than the rect, and nothing is drawn in an empty rect.
    const double height = std::min(ViewLength::finite(model.height), rect.height());
    if (height <= 0 || rect.width() <= 0) return;
    // The track is centred vertically when the widget is taller than the bar.
    const QRectF track(rect.left(), rect.center().y() - height / 2, rect.width(), height);
    VexoGlassShape::fill(painter, track, height / 2, whiteWithOpacity(0.1));
    const QRectF fill(track.left(), track.top(), fillWidth(model.progress, track.width(), height), height);
    VexoGlassShape::fill(painter, fill, VexoGlassShape::capsuleRadius(fill), model.color);
}

void KesraBarMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), model_);
}

}  // namespace vexo
