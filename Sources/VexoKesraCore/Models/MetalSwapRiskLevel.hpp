#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How much room the GPU working set leaves for a local language model.
enum class MetalSwapRiskLevel {
    safe,
    tight,
    swapping,
};

template <>
struct EnumTraits<MetalSwapRiskLevel> {
    static constexpr std::array cases{
        EnumCase<MetalSwapRiskLevel>{MetalSwapRiskLevel::safe, "safe"},
        EnumCase<MetalSwapRiskLevel>{MetalSwapRiskLevel::tight, "tight"},
        EnumCase<MetalSwapRiskLevel>{MetalSwapRiskLevel::swapping, "swapping"},
    };
};

/// Display titles of a swap-risk verdict.
std::string_view titleEN(MetalSwapRiskLevel level);
std::string_view titleTR(MetalSwapRiskLevel level);

}  // namespace vexo
