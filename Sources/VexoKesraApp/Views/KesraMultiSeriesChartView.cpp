/*
 * Paints line charts for several series on one shared scale, either as its own widget or into any
 * painter through the static paint. paint draws the dashed grid first, then each series in list
 * order, splitting its values at non-finite entries into runs. Runs of two or more values go to
 * paintRun for a fading area fill and a rounded line; a lone value becomes a small dot. setSeries
 * swaps the data and schedules a repaint.
 */
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>

#include "VexoKesraApp/Views/KesraChartGridShape.hpp"
#include "VexoKesraApp/Views/KesraStrokeRuns.hpp"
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

namespace {

/// The values `first` to `last` of a series, at their places among `count` points across `size`.
void paintRun(QPainter& painter, const QSizeF& size, const std::vector<double>& values, std::size_t first,
              std::size_t last, double top, const QColor& color) {
    // A plot 2 pixels or less in either direction draws nothing; the negated comparisons also
    // reject NaN sizes, since any comparison with NaN is false.
    if (!(size.width() > 2) || !(size.height() > 2)) return;
    const std::size_t count = values.size();
    QPainterPath line;
    for (std::size_t i = first; i <= last; ++i) {
        // Each point is placed by the whole series' count, so a run after a gap keeps its
        // horizontal place instead of starting at the left edge.
        const QPointF at = KesraSparklineLineShape::point(values[i], i, count, 0, top, size);
        if (i == first)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    QColor from = color, to = color;
    from.setAlphaF(0.16f);
    to.setAlphaF(0.0f);
    // The gradient spans the full plot height, not the run's own span, so every run fades at the
    // same heights.
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    fillUnderLineInBands(painter, line, size.height(), fill);
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    strokeInRuns(painter, line, pen);
}

}  // namespace

double KesraMultiSeriesChartView::scaleTop(double maxValue) {
    // Examples: 0.4 gives 1, 250 gives 250, infinity or NaN gives 1.
    return std::isfinite(maxValue) ? std::max(maxValue, 1.0) : 1.0;
}

void KesraMultiSeriesChartView::paint(QPainter& painter, const QRectF& rect, const std::vector<Series>& seriesList,
                                      double maxValue) {
    const QSizeF size = rect.size();
    const double top = scaleTop(maxValue);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Translating to the rect's corner lets the grid and the points work from 0 to size; save and
    // restore undo it and the render hint for the caller.
    painter.translate(rect.topLeft());

    QPen gridPen(whiteWithOpacity(0.08), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    gridPen.setDashPattern({3.0, 4.0});  // in line widths: 3 points on, 4 off at width 1
    gridPen.setDashOffset(0);
    gridPen.setMiterLimit(10);
    painter.strokePath(KesraChartGridShape{}.path(size), gridPen);

    for (const auto& series : seriesList) {
        const std::size_t count = series.values.size();
        if (count < 2) continue;
        // A value that is not a number is a gap: each run of numbers between gaps is drawn on its
        // own, at the places it would have in the whole series.
        std::size_t start = 0;
        while (start < count) {
            // Example: values 1, NaN, 3, 4, NaN, 6 give a dot at index 0, a run over indices 2 to
            // 3 and a dot at index 5.
            if (!std::isfinite(series.values[start])) {
                ++start;
                continue;
            }
            std::size_t end = start;
            while (end + 1 < count && std::isfinite(series.values[end + 1])) ++end;
            if (end == start) {
                // A lone reading between gaps: a dot where the line would pass.
                const QPointF at = KesraSparklineLineShape::point(series.values[start], start, count, 0, top, size);
                painter.setPen(Qt::NoPen);
                painter.setBrush(series.color);
                painter.drawEllipse(at, 1.5, 1.5);
                // Reset after the dot so its brush does not carry into later drawing with this
                // painter.
                painter.setBrush(Qt::NoBrush);
            } else {
                paintRun(painter, size, series.values, start, end, top, series.color);
            }
            start = end + 1;
        }
    }
    painter.restore();
}

void KesraMultiSeriesChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), seriesList_, maxValue_);
}

}  // namespace vexo
