#pragma once

#include <vector>

#include <QPainterPath>
#include <QSizeF>

#include "VexoKesraApp/Views/PerCoreBarBucket.hpp"
#include "VexoKesraCore/Models/CoreLoadEntry.hpp"

namespace vexo {

/// One colour layer of the per-core bars: the full-height tracks (`background`), or the load
/// bars of the cores whose class is `bucket`, standing on the bottom edge.
struct PerCoreBarsShape {
    std::vector<CoreLoadEntry> cores;
    PerCoreBarBucket bucket;

    static constexpr double kGap = 2.5;
    static constexpr double kMinimumBarWidth = 1.5;
    static constexpr double kMinimumBarHeight = 2.5;

    /// max((W − (n − 1) × 2.5) / n, 1.5).
    static double barWidth(std::size_t count, double width);
    /// danger from 88 %, warning from 70 %, else the cluster's normal class.
    static PerCoreBarBucket classify(const CoreLoadEntry& core);
    /// Empty unless there is a core, W > 4 and H > 2.
    QPainterPath path(const QSizeF& size) const;
};

}  // namespace vexo
