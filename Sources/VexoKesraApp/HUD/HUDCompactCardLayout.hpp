#pragma once

#include <vector>

#include "VexoKesraApp/HUD/HUDCompactCardPresenter.hpp"
#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"

namespace vexo {

/// The compact card's sections, top to bottom (the frame stacks them).
struct HUDCompactCardLayout {
    static std::vector<HUDNode> build(const HUDCompactCardPresenter::Model& model, const HUDLayoutContext& context);
    /// One metric row in the common row frame (also used for pinned sensors).
    static HUDNode metricRow(const HUDCompactCardPresenter::MetricRow& row);
};

}  // namespace vexo
