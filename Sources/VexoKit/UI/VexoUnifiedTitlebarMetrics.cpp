/*
 * Turns raw button positions into the clearances a header row and a sidebar need. measure flips
 * each usable button frame from bottom-up window coordinates into distances from the top edge, and
 * collects the right-most edge, the lowest bottom and a centre. calculate then fills in a fallback
 * for each value that came out zero.
 */
#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

VexoUnifiedTitlebarMetrics VexoUnifiedTitlebarMetrics::calculate(double trafficLightMaxX, double trafficLightCenterY,
                                                                 double trafficLightBottomY, bool isFullScreen,
                                                                 double fullscreenLeading, double gap,
                                                                 double sidebarVerticalGap) {
    if (isFullScreen) return {fullscreenLeading, 26, 0, fullscreenLeading, true};
    VexoUnifiedTitlebarMetrics metrics;
    metrics.leadingClearance =
        trafficLightMaxX > 0 ? std::ceil(trafficLightMaxX + gap) : fallbackLeadingClearance;
    metrics.trafficLightCenterY = trafficLightCenterY > 0 ? trafficLightCenterY : 26;
    metrics.trafficLightBottomY = trafficLightBottomY > 0 ? trafficLightBottomY : 23;
    metrics.sidebarTopClearance = std::ceil(metrics.trafficLightBottomY + sidebarVerticalGap);
    metrics.isFullScreen = false;
    return metrics;
}

VexoUnifiedTitlebarMetrics VexoUnifiedTitlebarMetrics::measure(const std::vector<ButtonFrame>& buttons,
                                                               double windowHeight, bool isFullScreen,
                                                               double fullscreenLeading, double gap) {
    if (isFullScreen) return calculate(0, 0, 0, true, fullscreenLeading, gap, sidebarTrafficLightVerticalGap);
    double maxX = 0;
    double bottom = 0;
    double centre = 0;
    for (const ButtonFrame& frame : buttons) {
        // Written as !(> 0) so that NaN extents are skipped as well as zero or negative ones.
        if (!(frame.maxX - frame.minX > 0) || !(frame.maxY - frame.minY > 0)) continue;
        maxX = std::max(maxX, frame.maxX);
        // In a window 600 high, a frame from 570 to 586 gives a bottom of 30 and a centre of (14 +
        // 30) / 2 = 22.
        bottom = std::max(bottom, windowHeight - frame.minY);
        centre = ((windowHeight - frame.maxY) + (windowHeight - frame.minY)) / 2;
    }
    return calculate(maxX, centre, bottom, false, fullscreenLeading, gap, sidebarTrafficLightVerticalGap);
}

}  // namespace vexo
