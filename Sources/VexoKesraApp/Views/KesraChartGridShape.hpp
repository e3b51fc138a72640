#pragma once

#include <QPainterPath>
#include <QSizeF>

namespace vexo {

/// Three horizontal guide lines at 75 %, 50 % and 25 % of the height; none in a rectangle of
/// 10 points or less either way.
struct KesraChartGridShape {
    QPainterPath path(const QSizeF& size) const;
};

}  // namespace vexo
