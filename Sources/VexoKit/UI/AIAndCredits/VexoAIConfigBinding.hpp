#pragma once

#include <functional>

#include "VexoKit/Cloud/VexoAIConfig.hpp"

namespace vexo {

/// Two-way access to a host's AI configuration: the card reads it afresh on every render and
/// writes whole configurations through `set`.
struct VexoAIConfigBinding {
    std::function<VexoAIConfig()> get;
    std::function<void(const VexoAIConfig&)> set;
};

}  // namespace vexo
