#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// GPU utilisation and GPU memory; when unavailable every figure is 0 and the name is "GPU".
struct GPUSnapshot {
    std::string modelName{};
    double deviceUtilizationPercent{};
    double rendererUtilizationPercent{};
    double tilerUtilizationPercent{};
    std::int64_t inUseMemoryBytes{};
    std::int64_t allocatedMemoryBytes{};
    bool isAvailable{};

    /// Stands for a GPU source not read yet: named "GPU", every figure 0, not available.
    static GPUSnapshot placeholder();

    bool operator==(const GPUSnapshot&) const = default;
};

template <>
struct JSONCoder<GPUSnapshot> {
    static Json encode(const GPUSnapshot& value);
    static GPUSnapshot decode(const Json& json);
};

}  // namespace vexo
