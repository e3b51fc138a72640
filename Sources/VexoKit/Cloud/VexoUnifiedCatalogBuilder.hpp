#pragma once

#include <vector>

#include "VexoKit/Cloud/VexoAIDiscoveredLocalModel.hpp"
#include "VexoKit/Cloud/VexoAIModelCatalogDocument.hpp"
#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// Merges the three sources of selectable models into one list: the gateway's three managed
/// models first, then the installed local models the catalogue does not know (in discovery
/// order), then the catalogue's models (installed ones, cloud ones, other local ones), each
/// provider and API model id once. Stateless; duplicates and installed models are found by hashed
/// lookups.
struct VexoUnifiedCatalogBuilder {
    /// The rows, sorted by priority and then by display name (localized, letter case ignored);
    /// memory fits are judged against this machine's physical memory.
    static std::vector<VexoUnifiedModelRowItem> buildRows(const VexoAIModelCatalogDocument& document,
                                                          const std::vector<VexoAIDiscoveredLocalModel>& discoveredLocal,
                                                          VexoLanguage language);
    /// The same for a machine with `hostRamGB` GB of memory.
    static std::vector<VexoUnifiedModelRowItem> buildRows(const VexoAIModelCatalogDocument& document,
                                                          const std::vector<VexoAIDiscoveredLocalModel>& discoveredLocal,
                                                          VexoLanguage language, double hostRamGB);
    /// This machine's physical memory in GB (2^30 bytes).
    static double hostMemoryGB();
};

}  // namespace vexo
