#pragma once

#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDNotchIslandPresenter.hpp"

namespace vexo {

/// The notch island: left wing, the black gap over the housing (or a thin divider), right wing.
struct HUDNotchIslandLayout {
    static HUDNode build(const HUDNotchIslandPresenter::Model& model, const HUDLayoutContext& context);
};

}  // namespace vexo
