#include "VexoKesraApp/Views/KesraStrokeRuns.hpp"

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

}  // namespace vexo
