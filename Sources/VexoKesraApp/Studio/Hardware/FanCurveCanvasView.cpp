/*
 * Paints the fan curve from a Model handed in by the card, repainting only when that model
 * changes, with all geometry taken from FanControlPresenter.
 */
#include "VexoKesraApp/Studio/Hardware/FanCurveCanvasView.hpp"

#include <QPainter>
#include <QPainterPath>

#include "VexoKesraApp/Studio/Hardware/FanControlPresenter.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

FanCurveCanvasView::FanCurveCanvasView(QWidget* parent) : QWidget(parent) {
    // Fixed at kCanvasHeight (86) tall while the width follows the layout, so canvasPoint's
    // vertical scale stays constant.
    setFixedHeight(static_cast<int>(FanControlPresenter::kCanvasHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FanCurveCanvasView::setModel(Model model) {
    // Equal models skip update(), so a refresh that changes nothing schedules no repaint.
    if (model == model_) return;
    model_ = std::move(model);
    update();
}

QSize FanCurveCanvasView::sizeHint() const { return {300, static_cast<int>(FanControlPresenter::kCanvasHeight)}; }

void FanCurveCanvasView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    VexoGlassShape::fill(painter, bounds, 8, QColor(255, 255, 255, 10));

    const double w = bounds.width(), h = bounds.height();
    const auto line = FanControlPresenter::canvasPolyline(model_.points, w, h);
    // With no polyline (a width or height of 10 or less, or fewer than two points) only the
    // background is drawn, and the live dot is skipped too.
    if (line.empty()) return;
    // The axis runs left to right in every language, like a chart.
    QPainterPath path;
    path.moveTo(line.front());
    for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i]);
    QPen pen(VexoGlassTokens::warning(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::white));
    // White dots of radius 4 mark each stored point, drawn after the line so they sit on top of
    // it.
    for (const QPointF& point : line) painter.drawEllipse(point, 4.0, 4.0);

    painter.setBrush(model_.accent);
    painter.drawEllipse(FanControlPresenter::canvasPoint(model_.liveCelsius, model_.liveTarget, w, h), 5.5, 5.5);
}

}  // namespace vexo
