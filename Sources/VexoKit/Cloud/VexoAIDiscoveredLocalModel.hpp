#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAIModelDescription.hpp"

namespace vexo {

/// A model offered by a local model server, with its catalogue entry when one matches.
struct VexoAIDiscoveredLocalModel {
    /// `providerId` + "/" + `apiModelId`.
    std::string id;
    /// "ollama" or "lmstudio".
    std::string providerId;
    std::string apiModelId;
    std::string displayName;
    std::optional<std::int64_t> sizeBytes;
    std::optional<VexoAIModelSpec> catalogMatch;

    bool operator==(const VexoAIDiscoveredLocalModel&) const = default;
};

}  // namespace vexo
