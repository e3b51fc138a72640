#pragma once

#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDPillPresenter.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

namespace vexo {

/// The horizontal pill: brand mark, then the cells with their dividers and the CPU sparkline.
struct HUDPillLayout {
    static HUDNode build(const HUDPillPresenter::Model& model, const HUDLayoutContext& context);
    /// A label over its value.
    static HUDNode cell(const HUDReading& reading);
    static HUDNode divider();
};

}  // namespace vexo
