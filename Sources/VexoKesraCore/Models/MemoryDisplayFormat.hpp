#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How the compact memory figure of the menu-bar item and the HUD reads.
enum class MemoryDisplayFormat { percent, usedGB, both };

template <>
struct EnumTraits<MemoryDisplayFormat> {
    static constexpr std::array cases{
        EnumCase<MemoryDisplayFormat>{MemoryDisplayFormat::percent, "percent"},
        EnumCase<MemoryDisplayFormat>{MemoryDisplayFormat::usedGB, "usedGB"},
        EnumCase<MemoryDisplayFormat>{MemoryDisplayFormat::both, "both"},
    };
};

std::string_view titleEN(MemoryDisplayFormat format);
std::string_view titleTR(MemoryDisplayFormat format);

/// "63%", "18.4G" / "128G" (decimal gigabytes, negative bytes count as 0) or "18G·63%".
/// Percentages are rounded half away from zero; a non-finite one prints as "nan"/"inf".
std::string formatCompact(MemoryDisplayFormat format, std::int64_t usedBytes, double usedPercent);

}  // namespace vexo
