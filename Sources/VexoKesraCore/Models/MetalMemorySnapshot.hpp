#pragma once

#include <cstdint>
#include <string>

#include "VexoKesraCore/Models/MetalSwapRiskLevel.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// GPU working-set figures and the local-model memory headroom verdict.
struct MetalMemorySnapshot {
    bool isAvailable{};
    std::string deviceName{};
    bool hasUnifiedMemory{};
    std::int64_t recommendedMaxWorkingSetBytes{};
    std::int64_t gpuInUseBytes{};
    std::int64_t gpuAllocatedBytes{};
    std::int64_t estimatedAvailableForLLMBytes{};
    double ceilingUsagePercent{};
    MetalSwapRiskLevel swapRisk{};

    /// Stands for a Metal source not read yet: not available, empty name, every figure 0, `safe`.
    static MetalMemorySnapshot placeholder();

    bool operator==(const MetalMemorySnapshot&) const = default;
};

template <>
struct JSONCoder<MetalMemorySnapshot> {
    static Json encode(const MetalMemorySnapshot& value);
    static MetalMemorySnapshot decode(const Json& json);
};

}  // namespace vexo
