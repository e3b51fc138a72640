#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "VexoKit/System/VexoScreenRect.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

namespace vexo {

/// Where a floating panel shown centred goes, in screen coordinates (y up).
struct VexoFloatingPanelGeometry {
    /// The origin that puts the panel's centre 40 points above the centre of the visible frame,
    /// but its bottom edge never closer than 24 points to the frame's bottom:
    /// x = mid x − w / 2, y = max(mid y − h / 2 + 40, min y + 24).
    static VexoScreenPoint centredOrigin(const VexoScreenRect& visibleFrame, double width, double height);

    /// Whether the pointer lies in the frame as the platform's unflipped mouse test has it:
    /// min x ≤ x < max x and min y < y ≤ max y.
    static bool containsPointer(const VexoScreenRect& frame, const VexoScreenPoint& pointer);

    /// The screen a centred panel goes to: the first whose frame holds the pointer, else the main
    /// screen (`mainIndex`, when valid), else the first; none when there are no screens.
    static std::optional<std::size_t> targetScreen(const VexoScreenPoint& pointer,
                                                   const std::vector<VexoScreenRect>& frames,
                                                   std::optional<std::size_t> mainIndex);
};

}  // namespace vexo
