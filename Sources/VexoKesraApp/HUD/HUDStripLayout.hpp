#pragma once

#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDStripPresenter.hpp"

namespace vexo {

/// The vertical strip: a 76-point column of the brand mark, the gauges, and the fan and power blocks.
struct HUDStripLayout {
    static HUDNode build(const HUDStripPresenter::Model& model, const HUDLayoutContext& context);
};

}  // namespace vexo
