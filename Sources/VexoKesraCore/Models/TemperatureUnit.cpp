/*
 * Converts a stored Celsius value into the chosen unit and formats it with the unit's symbol,
 * using locale-independent number formatting. Both format and formatCompact convert first, so
 * callers always pass Celsius.
 */
#include "VexoKesraCore/Models/TemperatureUnit.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {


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
            // 37 gives 37 * 9 / 5 + 32 = 98.6. The double operand keeps the division fractional.
            return celsius * 9 / 5 + 32;
    }
    return celsius;
}

std::string format(TemperatureUnit unit, double celsius, std::int64_t decimals) {
    const double value = convert(unit, celsius);
    std::string text;
    if (decimals <= 0) {
        text = CLocaleFormat::roundedInteger(value);
    } else {
        text = CLocaleFormat::fixed(value, decimals > 1074 ? 1074 : static_cast<int>(decimals));
    }
    text += symbol(unit);
    return text;
}

std::string formatCompact(TemperatureUnit unit, double celsius) {
    // The unit letter is dropped, e.g. 37 in Fahrenheit gives "99°".
    return CLocaleFormat::roundedInteger(convert(unit, celsius)) + "°";
}

}  // namespace vexo
