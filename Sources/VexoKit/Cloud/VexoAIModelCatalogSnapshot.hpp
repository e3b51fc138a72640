#pragma once

#include <vector>

#include "VexoKit/Cloud/VexoAIDiscoveredLocalModel.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoAIModelSyncMeta.hpp"

namespace vexo {

/// A catalogue document with its sync record and the local models found.
struct VexoAIModelCatalogSnapshot {
    VexoAIModelCatalogDocument document;
    VexoAIModelSyncMeta meta;
    std::vector<VexoAIDiscoveredLocalModel> discoveredLocalModels;

    bool operator==(const VexoAIModelCatalogSnapshot&) const = default;
};

}  // namespace vexo
