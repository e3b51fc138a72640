/*
 * Maps samples onto a rectangle. `point` spaces indices evenly across the width and scales each
 * value into the height, keeping a 1-point margin at top and bottom. `path` joins those points
 * with straight segments after rejecting inputs it cannot draw.
 */
#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

QPointF KesraSparklineLineShape::point(double value, std::size_t index, std::size_t count, double minValue,
                                       double maxValue, const QSizeF& size) {
    // When both ends of the scale are equal, the 0.001 floor keeps the division finite.
    const double range = std::max(maxValue - minValue, 0.001);
    // `path` guarantees count is at least 2, so this never divides by zero. For example, 5 samples
    // over a width of 100 step 25 apart.
    const double step = size.width() / static_cast<double>(count - 1);
    double t = (value - minValue) / range;
    if (!(t >= 0)) t = 0;  // below the scale or not a number
    if (t > 1) t = 1;
    const double h = size.height();
    // For a height of 40 and t = 0.5, y = 40 - (38 × 0.5 + 1) = 20; t = 0 gives 39 and t = 1 gives
    // 1.
    return {step * static_cast<double>(index), h - ((h - 2) * t + 1)};
}

QPainterPath KesraSparklineLineShape::path(const QSizeF& size) const {
    QPainterPath out;
    if (values.size() < 2 || !(size.width() > 2) || !(size.height() > 2)) return out;
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return out;
    out.moveTo(point(values[0], 0, values.size(), minValue, maxValue, size));
    for (std::size_t i = 1; i < values.size(); ++i) out.lineTo(point(values[i], i, values.size(), minValue, maxValue, size));
    return out;
}

}  // namespace vexo
