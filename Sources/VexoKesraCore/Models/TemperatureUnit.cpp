#include "VexoKesraCore/Models/TemperatureUnit.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// The value rounded half away from zero, as integer digits. Values outside the 64-bit range
/// and non-finite values keep their plain fixed-point text instead of overflowing.
std::string roundedIntegerText(double value) {
    const double rounded = std::round(value);
    if (std::isfinite(rounded) && rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0) {
        return std::to_string(static_cast<long long>(rounded));
    }
    return CLocaleFormat::fixed(rounded, 0);
}

}  // namespace

std::string_view symbol(TemperatureUnit unit) {
    switch (unit) {
        case TemperatureUnit::celsius:
            return "°C";
        case TemperatureUnit::fahrenheit:
            return "°F";
    }
    return "°C";
}

double convert(TemperatureUnit unit, double celsius) {
    switch (unit) {
        case TemperatureUnit::celsius:
            return celsius;
        case TemperatureUnit::fahrenheit:
            return celsius * 9 / 5 + 32;
    }
    return celsius;
}

std::string format(TemperatureUnit unit, double celsius, std::int64_t decimals) {
    const double value = convert(unit, celsius);
    std::string text;
    if (decimals <= 0) {
        text = roundedIntegerText(value);
    } else {
        text = CLocaleFormat::fixed(value, decimals > 1074 ? 1074 : static_cast<int>(decimals));
    }
    text += symbol(unit);
    return text;
}

std::string formatCompact(TemperatureUnit unit, double celsius) {
    return roundedIntegerText(convert(unit, celsius)) + "°";
}

}  // namespace vexo
