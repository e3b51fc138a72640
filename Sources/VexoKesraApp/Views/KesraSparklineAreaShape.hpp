#pragma once

#include <vector>

#include <QPainterPath>
#include <QSizeF>

namespace vexo {

/// The sparkline's line closed along the bottom edge: the area under the samples.
struct KesraSparklineAreaShape {
    std::vector<double> values;
    double minValue;
    double maxValue;

    QPainterPath path(const QSizeF& size) const;
};

}  // namespace vexo
