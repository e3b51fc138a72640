#pragma once

#include <vector>

#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDProTelemetryPresenter.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

namespace vexo {

/// The pro telemetry layout's sections, top to bottom (the frame stacks them).
struct HUDProTelemetryLayout {
    static std::vector<HUDNode> build(const HUDProTelemetryPresenter::Model& model, const HUDLayoutContext& context);
    /// A label over its value on a rounded tile taking the width offered.
    static HUDNode miniTile(const HUDReading& reading);
};

}  // namespace vexo
