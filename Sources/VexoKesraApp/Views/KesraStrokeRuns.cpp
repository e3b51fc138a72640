#include "VexoKesraApp/Views/KesraStrokeRuns.hpp"

#include <cmath>
#include <vector>

#include <QPainter>

namespace vexo {

void strokeInRuns(QPainter& painter, const QPainterPath& line, const QPen& pen, int segmentsPerRun) {
    // Only an opaque pen with round caps draws the same picture: a translucent one would show the
    // overlap at each shared point.
    if (pen.color().alpha() != 255 || pen.capStyle() != Qt::RoundCap || segmentsPerRun < 1) {
        painter.strokePath(line, pen);
        return;
    }
    QPainterPath run;
    int segments = 0;
    for (int i = 0; i < line.elementCount(); ++i) {
        const QPainterPath::Element element = line.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            if (segments > 0) painter.strokePath(run, pen);
            run = QPainterPath(QPointF(element));
            segments = 0;
            break;
        case QPainterPath::LineToElement:
            run.lineTo(QPointF(element));
            ++segments;
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < line.elementCount()) {
                run.cubicTo(QPointF(element), QPointF(line.elementAt(i + 1)), QPointF(line.elementAt(i + 2)));
                i += 2;
                ++segments;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
        if (segments >= segmentsPerRun) {
            painter.strokePath(run, pen);
            run = QPainterPath(run.currentPosition());
            segments = 0;
        }
    }
    if (segments > 0) painter.strokePath(run, pen);
}

namespace {

/// The area under `line` as one closed path: the fallback and the reference picture.
QPainterPath wholeArea(const QPainterPath& line, double baseline) {
    QPainterPath area = line;
    area.lineTo(line.currentPosition().x(), baseline);
    area.lineTo(line.elementAt(0).x, baseline);
    area.closeSubpath();
    return area;
}

/// The line's points when it is one run of straight segments whose x never goes back.
bool straightRun(const QPainterPath& line, std::vector<QPointF>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(line.elementCount()));
    for (int i = 0; i < line.elementCount(); ++i) {
        const QPainterPath::Element element = line.elementAt(i);
        if ((i == 0) != (element.type == QPainterPath::MoveToElement)) return false;
        if (i > 0 && element.type != QPainterPath::LineToElement) return false;
        if (!std::isfinite(element.x) || !std::isfinite(element.y)) return false;
        if (i > 0 && element.x < out.back().x()) return false;
        out.emplace_back(element.x, element.y);
    }
    return out.size() >= 2;
}

}  // namespace

void fillUnderLineInBands(QPainter& painter, const QPainterPath& line, double baseline, const QBrush& brush,
                          int segmentsPerBand) {
    if (line.elementCount() < 2) return;
    std::vector<QPointF> points;
    const QTransform device = painter.deviceTransform();
    // Bands meet on whole device pixels only under a translation and a positive scale, where a
    // shared edge gives each pixel column's coverage to one band alone.
    const bool aligned = device.type() <= QTransform::TxScale && device.m11() > 0;
    if (!aligned || segmentsPerBand < 1 || !std::isfinite(baseline) || !straightRun(line, points) ||
        static_cast<int>(points.size()) <= segmentsPerBand + 1) {
        painter.fillPath(wholeArea(line, baseline), brush);
        return;
    }
    const double scale = device.m11();
    const double offset = device.dx();

    std::size_t next = 1;  // the first point not yet in a band
    QPointF left = points.front();
    const double right = points.back().x();
    for (;;) {
        // This band's right edge: the whole device pixel nearest a point a band's width ahead;
        // the last band ends with the line.
        double edge = right;
        for (std::size_t ahead = next - 1 + static_cast<std::size_t>(segmentsPerBand); ahead < points.size() - 1;
             ahead += static_cast<std::size_t>(segmentsPerBand)) {
            const double candidate = (std::round(points[ahead].x() * scale + offset) - offset) / scale;
            if (candidate > left.x()) {
                edge = std::min(candidate, right);
                break;
            }
        }
        const bool last = !(edge < right);
        QPainterPath band(QPointF(left.x(), baseline));
        band.lineTo(left);
        while (next < points.size() && (last || points[next].x() < edge)) band.lineTo(points[next++]);
        if (!last) {
            // Where the segment that crosses the edge meets it; the next band starts there.
            const QPointF& a = points[next - 1];
            const QPointF& b = points[next];
            left = QPointF(edge, b.x() > a.x() ? a.y() + (b.y() - a.y()) * (edge - a.x()) / (b.x() - a.x()) : b.y());
            band.lineTo(left);
        }
        band.lineTo(band.currentPosition().x(), baseline);
        band.closeSubpath();
        painter.fillPath(band, brush);
        if (last) return;
    }
}

}  // namespace vexo
