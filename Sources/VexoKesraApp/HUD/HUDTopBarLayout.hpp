#pragma once

#include <vector>

#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"
#include "VexoKesraApp/HUD/HUDTopBarPresenter.hpp"

namespace vexo {

/// The sleek top bar's children (the frame lines them up): the brand mark with the thermal dot,
/// then the items.
struct HUDTopBarLayout {
    static std::vector<HUDNode> build(const HUDTopBarPresenter::Model& model, const HUDLayoutContext& context);
    /// A label beside its value (the top bar's and the notch island's items); an empty label is left out.
    static HUDNode item(const HUDReading& reading);
};

}  // namespace vexo
