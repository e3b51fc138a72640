#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The system's own verdict on memory pressure.
enum class MemoryPressureLevel {
    normal,
    warning,
    critical,
};

template <>
struct EnumTraits<MemoryPressureLevel> {
    static constexpr std::array cases{
        EnumCase<MemoryPressureLevel>{MemoryPressureLevel::normal, "normal"},
        EnumCase<MemoryPressureLevel>{MemoryPressureLevel::warning, "warning"},
        EnumCase<MemoryPressureLevel>{MemoryPressureLevel::critical, "critical"},
    };
};

/// Display labels of a pressure level.
std::string_view labelEN(MemoryPressureLevel level);
std::string_view labelTR(MemoryPressureLevel level);

}  // namespace vexo
