/*
 * Builds the area under a sparkline by closing the line path down the right edge, along the bottom
 * and back to the left. It therefore shares the line's scaling and its empty cases.
 */
#include "VexoKesraApp/Views/KesraSparklineAreaShape.hpp"

#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"

namespace vexo {

QPainterPath KesraSparklineAreaShape::path(const QSizeF& size) const {
    QPainterPath out = KesraSparklineLineShape{values, minValue, maxValue}.path(size);
    if (out.isEmpty()) return out;
    out.lineTo(size.width(), size.height());
    out.lineTo(0, size.height());
    out.closeSubpath();
    return out;
}

}  // namespace vexo
