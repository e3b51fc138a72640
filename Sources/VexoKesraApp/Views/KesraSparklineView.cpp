/*
 * Paints a sparkline model. The static `paint` works with any painter and rectangle. It builds the
 * line once, fills beneath it with a vertical gradient that fades towards the bottom, then strokes
 * the line on top. The widget only holds the model and repaints when it changes.
 */
#include "VexoKesraApp/Views/KesraStrokeRuns.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"

namespace vexo {

namespace {

QColor withClampedOpacity(QColor color, double opacity) {
    // A NaN or infinite opacity gives a transparent colour; any other value is clamped to 0…1.
    color.setAlphaF(static_cast<float>(std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0));
    return color;
}

}  // namespace

KesraSparklineView::KesraSparklineView(Model model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {}

void KesraSparklineView::setModel(Model model) {
    model_ = std::move(model);
    update();
}

void KesraSparklineView::paint(QPainter& painter, const QRectF& rect, const Model& model) {
    const QSizeF size = rect.size();
    // The area is the line closed along the bottom edge (the area shape), filled in bands.
    const QPainterPath line = KesraSparklineLineShape{model.values, model.minValue, model.maxValue}.path(size);
    // Fewer than 2 samples, a size of 2 or less, or a non-finite scale end draws nothing at all.
    if (line.isEmpty()) return;

    // Saving and restoring leaves the caller's painter state untouched after the translate and
    // render hint.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The path is built at the origin, so the painter moves to the rectangle instead. A plain
    // translation also keeps the banded fill on its aligned path.
    painter.translate(rect.topLeft());
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, withClampedOpacity(model.color, model.fillOpacity));
    fill.setColorAt(1, withClampedOpacity(model.color, 0.02));
    // The baseline is the bottom edge, so the gradient runs from the line's top down to the
    // baseline.
    fillUnderLineInBands(painter, line, size.height(), fill);

    // A NaN, zero or negative width skips the stroke.
    const double width = std::isfinite(model.lineWidth) && model.lineWidth > 0 ? model.lineWidth : 0;
    if (width > 0) {
        // Round caps, together with an opaque colour, let strokeInRuns split the line. A
        // translucent model colour makes it stroke the line whole.
        QPen pen(model.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        strokeInRuns(painter, line, pen);
    }
    painter.restore();
}

void KesraSparklineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), model_);
}

}  // namespace vexo
