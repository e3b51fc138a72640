/*
 * Works out where a centred floating panel goes, in screen coordinates with y up. targetScreen
 * picks a screen by pointer position, falling back to the main screen and then the first.
 * centredOrigin then places the panel inside that screen's visible frame.
 */
#include "VexoKit/UI/VexoFloatingPanelGeometry.hpp"

#include <algorithm>

namespace vexo {

VexoScreenPoint VexoFloatingPanelGeometry::centredOrigin(const VexoScreenRect& visibleFrame, double width,
                                                         double height) {
    const double midX = visibleFrame.x + visibleFrame.width / 2;
    const double midY = visibleFrame.y + visibleFrame.height / 2;
    // Example: a visible frame at (0, 0) of 1440 × 900 and a 600 × 400 panel give midX 720 and
    // midY 450. The origin is x = 720 − 300 = 420 and y = max(450 − 200 + 40, 0 + 24) = 290.
    return VexoScreenPoint{midX - width / 2, std::max(midY - height / 2 + 40, visibleFrame.y + 24)};
}

bool VexoFloatingPanelGeometry::containsPointer(const VexoScreenRect& frame, const VexoScreenPoint& pointer) {
    // Left and top edges are inside, right and bottom edges outside. Screens stacked or placed
    // side by side therefore never both claim a pointer on their shared edge.
    return pointer.x >= frame.x && pointer.x < frame.x + frame.width && pointer.y > frame.y &&
           pointer.y <= frame.y + frame.height;
}

std::optional<std::size_t> VexoFloatingPanelGeometry::targetScreen(const VexoScreenPoint& pointer,
                                                                   const std::vector<VexoScreenRect>& frames,
                                                                   std::optional<std::size_t> mainIndex) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (containsPointer(frames[i], pointer)) return i;
    }
    // A main index past the end of `frames` is ignored, and the first screen is used instead.
    if (mainIndex && *mainIndex < frames.size()) return mainIndex;
    if (!frames.empty()) return 0;
    return std::nullopt;
}

}  // namespace vexo
