#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The operating system's thermal pressure level, coolest first.
enum class SystemThermalState {
    nominal,
    fair,
    serious,
    critical,
};

template <>
struct EnumTraits<SystemThermalState> {
    static constexpr std::array cases{
        EnumCase<SystemThermalState>{SystemThermalState::nominal, "nominal"},
        EnumCase<SystemThermalState>{SystemThermalState::fair, "fair"},
        EnumCase<SystemThermalState>{SystemThermalState::serious, "serious"},
        EnumCase<SystemThermalState>{SystemThermalState::critical, "critical"},
    };
};

/// Display titles of a thermal state (never its raw value: `fair` is titled "Warm").
std::string_view titleEN(SystemThermalState state);
std::string_view titleTR(SystemThermalState state);

/// The state for the system's numeric thermal level: 0 nominal, 1 fair, 2 serious, 3 critical,
/// anything else nominal.
SystemThermalState systemThermalStateFromLevel(std::int64_t level);

}  // namespace vexo
