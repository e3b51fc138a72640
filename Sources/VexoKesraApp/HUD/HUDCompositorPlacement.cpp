/*
 * Holds the geometry helpers shared by compositor placements. `windowRect` enlarges a HUD
 * rectangle to the compositor's minimum window size. `usableGeometry` narrows a screen's available
 * area to the first compositor-reported area lying on that screen.
 */
#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"

#include <cmath>

#include "VexoKesraApp/Desktop/ScreenPixels.hpp"

namespace vexo {

HUDCompositorPlacement::~HUDCompositorPlacement() = default;

QRect HUDCompositorPlacement::windowRect(const QRect& hud, QSize minimum, bool fromBottom) {
    QRect window = hud;
    if (window.width() < minimum.width()) window.setWidth(minimum.width());
    if (window.height() < minimum.height()) {
        if (fromBottom) {
            // `setTop` keeps the bottom edge fixed. For example, a HUD at top 100 and height 20
            // has bottom 119, and a minimum of 50 moves the top to 70. Width always grows
            // rightwards from the left edge.
            window.setTop(hud.bottom() + 1 - minimum.height());
        } else {
            window.setHeight(minimum.height());
        }
    }
    return window;
}

QRect HUDCompositorPlacement::usableGeometry(const QRect& screenGeometry, double ratio, const QRect& available,
                                            const std::vector<QRect>& areas) {
    // A NaN, infinite, zero or negative ratio is treated as 1.
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    const QRect screenPixels = ScreenPixels::windowSystemRect(screenGeometry, screenGeometry, ratio);
    for (const QRect& area : areas) {
        // Areas are in X-screen pixels, so the screen is converted to them first. Only an area
        // wholly inside it counts, and the first such area wins. An empty intersection falls back
        // to `available`.
        if (!screenPixels.contains(area)) continue;
        const QRect both = available.intersected(ScreenPixels::logicalRect(area, screenGeometry, ratio));
        return both.isEmpty() ? available : both;
    }
    return available;
}

}  // namespace vexo
