#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How temperatures are shown. Every temperature is stored in degrees Celsius and converted
/// only when its text is made.
enum class TemperatureUnit { celsius, fahrenheit };

template <>
struct EnumTraits<TemperatureUnit> {
    static constexpr std::array cases{
        EnumCase<TemperatureUnit>{TemperatureUnit::celsius, "celsius"},
        EnumCase<TemperatureUnit>{TemperatureUnit::fahrenheit, "fahrenheit"},
    };
};

/// "°C" or "°F".
std::string_view symbol(TemperatureUnit unit);

/// Degrees Celsius in the unit (Fahrenheit: × 9 / 5 + 32).
double convert(TemperatureUnit unit, double celsius);

/// Converted value and symbol. With 0 decimals the value is rounded half away from zero
/// ("72°C"); with n ≥ 1 it is printed with n decimals ("71.6°C"). A negative count counts
/// as 0; counts above 1074 print as 1074 (a double has no further non-zero digits).
/// A non-finite value prints as "nan"/"inf"/"-inf" before the symbol.
std::string format(TemperatureUnit unit, double celsius, std::int64_t decimals);

/// Converted, rounded half away from zero, followed by "°" alone ("72°").
std::string formatCompact(TemperatureUnit unit, double celsius);

}  // namespace vexo
