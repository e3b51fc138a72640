/*
 * Builds the path of three horizontal guide lines across a chart area.
 */
#include "VexoKesraApp/Views/KesraChartGridShape.hpp"

namespace vexo {

QPainterPath KesraChartGridShape::path(const QSizeF& size) const {
    QPainterPath out;
    // The negated tests also reject NaN sizes, which then get an empty path.
    if (!(size.width() > 10) || !(size.height() > 10)) return out;
    for (double fraction : {0.75, 0.5, 0.25}) {
        out.moveTo(0, fraction * size.height());
        out.lineTo(size.width(), fraction * size.height());
    }
    return out;
}

}  // namespace vexo
