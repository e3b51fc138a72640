#pragma once

#include <vector>

#include <QPainterPath>
#include <QSizeF>

namespace vexo {

/// The open line through a list of samples, oldest at the left edge and newest at the right, on
/// a scale from `minValue` (1 point above the bottom edge) to `maxValue` (1 point below the top).
struct KesraSparklineLineShape {
    std::vector<double> values;
    double minValue;
    double maxValue;

    /// The sample's point in a `size` rectangle at the origin. `t` is clamped to 0…1 (NaN → 0).
    static QPointF point(double value, std::size_t index, std::size_t count, double minValue, double maxValue,
                         const QSizeF& size);
    /// Empty unless there are 2 samples or more, the size exceeds 2 × 2 and both scale ends are
    /// finite numbers.
    QPainterPath path(const QSizeF& size) const;
};

}  // namespace vexo
