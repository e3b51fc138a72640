#pragma once

#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"

namespace vexo {

/// The virtual-memory card: header with the usage, the usage bar, and the detail line.
struct HUDVirtualMemoryCardLayout {
    static HUDNode build(const HUDVirtualMemoryCardPresenter::Model& model);
};

}  // namespace vexo
