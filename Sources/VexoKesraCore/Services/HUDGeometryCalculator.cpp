/*
 * Places the HUD panel. calculateFrame caps the wanted size by the visible area, clamps the
 * margins to 0…largestMargin, and picks an origin from the anchor. It then hands the frame to
 * clamp, which only shifts it inside the area on each axis.
 */
#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

#include <algorithm>

namespace vexo {
namespace {

/// One axis of the clamp: the position inside [low, high], or at low when the span is too short.
double clampAxis(double position, double boundsMin, double boundsMax, double length, double padding) {
    // low is the least allowed origin and high the largest that keeps the far edge padding inside;
    // bounds 0…1000, length 300 and padding 4 give 4…696.
    const double low = boundsMin + padding;
    double high = boundsMax - length - padding;
    // When the length plus both paddings exceeds the span, high falls below low; pinning it to low
    // sends every position to the left or bottom padding.
    if (high < low) high = low;
    return std::min(std::max(position, low), high);
}

}  // namespace

HUDGeometryCalculator::Rect HUDGeometryCalculator::calculateFrame(Size panelSize, Rect visibleFrame,
                                                                  const HUDSettings& settings) {
    // The cap shrinks with the area but never below 120×32. A 100-point-wide area still allows
    // width 120 (84 raised to 120), and clamp then pins such a panel at the left padding.
    const double maxWidth = std::max(visibleFrame.width - sizeInset, smallestMaxWidth);
    const double maxHeight = std::max(visibleFrame.height - sizeInset, smallestMaxHeight);
    const double w = std::min(panelSize.width, maxWidth);
    const double h = std::min(panelSize.height, maxHeight);
    const double marginX = std::clamp(settings.marginX, 0.0, largestMargin);
    const double marginY = std::clamp(settings.marginY, 0.0, largestMargin);

    const double left = visibleFrame.minX() + marginX;
    const double right = visibleFrame.maxX() - w - marginX;
    const double top = visibleFrame.maxY() - h - marginY;
    const double bottom = visibleFrame.minY() + marginY;

    // Starts as topRight, so that case, and free without both custom coordinates, need no change.
    Rect frame{.x = right, .y = top, .width = w, .height = h};
    switch (settings.anchor) {
        case HUDPositionAnchor::topRight:
            break;
        case HUDPositionAnchor::topLeft:
            frame.x = left;
            break;
        case HUDPositionAnchor::topCenter:
            // Centred horizontally; marginX plays no part here.
            frame.x = visibleFrame.midX() - w / 2;
            break;
        case HUDPositionAnchor::bottomRight:
            frame.y = bottom;
            break;
        case HUDPositionAnchor::bottomLeft:
            frame.x = left;
            frame.y = bottom;
            break;
        case HUDPositionAnchor::free:
            if (settings.customOriginX && settings.customOriginY) {
                frame.x = *settings.customOriginX;
                frame.y = *settings.customOriginY;
            }
            break;
    }
    // This clamp also pulls a free origin back into the area and overrides any margin smaller than
    // edgePadding, e.g. a margin of 0 ends up 4 points from the edge.
    return clamp(frame, visibleFrame, edgePadding);
}

HUDGeometryCalculator::Rect HUDGeometryCalculator::clamp(Rect frame, Rect bounds, double padding) {
    frame.x = clampAxis(frame.x, bounds.minX(), bounds.maxX(), frame.width, padding);
    frame.y = clampAxis(frame.y, bounds.minY(), bounds.maxY(), frame.height, padding);
    return frame;
}

}  // namespace vexo
