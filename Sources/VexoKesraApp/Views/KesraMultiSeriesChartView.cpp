#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "VexoKesraApp/Views/KesraChartGridShape.hpp"
#include "VexoKesraApp/Views/KesraSparklineAreaShape.hpp"
#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"

namespace vexo {

KesraMultiSeriesChartView::KesraMultiSeriesChartView(std::vector<Series> seriesList, double maxValue, QWidget* parent)
    : QWidget(parent), seriesList_(std::move(seriesList)), maxValue_(maxValue) {}

void KesraMultiSeriesChartView::setSeries(std::vector<Series> seriesList, double maxValue) {
    seriesList_ = std::move(seriesList);
    maxValue_ = maxValue;
    update();
}

double KesraMultiSeriesChartView::scaleTop(double maxValue) {
    return std::isfinite(maxValue) ? std::max(maxValue, 1.0) : 1.0;
}

void KesraMultiSeriesChartView::paint(QPainter& painter, const QRectF& rect, const std::vector<Series>& seriesList,
                                      double maxValue) {
    const QSizeF size = rect.size();
    const double top = scaleTop(maxValue);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());

    QPen gridPen(whiteWithOpacity(0.08), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    gridPen.setDashPattern({3.0, 4.0});  // in line widths: 3 points on, 4 off at width 1
    gridPen.setDashOffset(0);
    gridPen.setMiterLimit(10);
    painter.strokePath(KesraChartGridShape{}.path(size), gridPen);

    for (const auto& series : seriesList) {
        if (series.values.size() < 2) continue;
        const QPainterPath area = KesraSparklineAreaShape{series.values, 0, top}.path(size);
        if (area.isEmpty()) continue;
        QColor from = series.color, to = series.color;
        from.setAlphaF(0.16f);
        to.setAlphaF(0.0f);
        QLinearGradient fill(0, 0, 0, size.height());
        fill.setColorAt(0, from);
        fill.setColorAt(1, to);
        painter.fillPath(area, fill);
        QPen pen(series.color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.strokePath(KesraSparklineLineShape{series.values, 0, top}.path(size), pen);
    }
    painter.restore();
}

void KesraMultiSeriesChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), seriesList_, maxValue_);
}

}  // namespace vexo
