/*
 * Builds one colour layer of the per-core bars as a path. Every core gets an equal-width slot,
 * left to right. A `background` layer keeps all slots as full-height rounded tracks. Any other
 * layer keeps only the bars whose load class equals its bucket, standing on the bottom edge.
 */
#include "VexoKesraApp/Views/PerCoreBarsShape.hpp"

#include <algorithm>

namespace vexo {

double PerCoreBarsShape::barWidth(std::size_t count, double width) {
    const double n = static_cast<double>(count);
    // Example: 8 cores in 100 points give (100 − 7 × 2.5) / 8 = 10.3125. With 40 cores the raw
    // width is 0.0625, so 1.5 wins and the row spans 157.5 points, past the right edge. A count of
    // zero would divide by zero; `path` returns before calling this with no cores.
    return std::max((width - (n - 1) * kGap) / n, kMinimumBarWidth);
}

PerCoreBarBucket PerCoreBarsShape::classify(const CoreLoadEntry& core) {
    const double load = core.totalPercent();
    // Loads at or above 88 are danger and at or above 70 are warning, whatever the cluster. Below
    // that, only efficiency cores are eCoreNormal, and every other cluster is pCoreNormal.
    if (load >= 88) return PerCoreBarBucket::danger;
    if (load >= 70) return PerCoreBarBucket::warning;
    return core.cluster == CoreClusterKind::efficiency ? PerCoreBarBucket::eCoreNormal : PerCoreBarBucket::pCoreNormal;
}

QPainterPath PerCoreBarsShape::path(const QSizeF& size) const {
    QPainterPath out;
    const double w = size.width(), h = size.height();
    if (cores.empty() || !(w > 4) || !(h > 2)) return out;
    const double b = barWidth(cores.size(), w);
    for (std::size_t i = 0; i < cores.size(); ++i) {
        const double x = static_cast<double>(i) * (b + kGap);
        if (bucket == PerCoreBarBucket::background) {
            out.addRoundedRect(QRectF(x, 0, b, h), 2, 2);
            continue;
        }
        // Each core falls into exactly one non-background bucket, so across the four load layers
        // each bar is filled once.
        if (classify(cores[i]) != bucket) continue;
        // A core at 0 % still shows a 2.5-point stub. Example: 40 % of h = 20 is 8 points,
        // standing from y = 12 to 20.
        const double barHeight = std::max(cores[i].totalPercent() / 100 * h, kMinimumBarHeight);
        out.addRoundedRect(QRectF(x, h - barHeight, b, barHeight), 2, 2);
    }
    return out;
}

}  // namespace vexo
