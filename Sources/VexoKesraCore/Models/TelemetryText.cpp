/*
 * Formats a single telemetry figure as text, writing the "--" placeholder where there is no usable
 * number.
 */
#include "VexoKesraCore/Models/TelemetryText.hpp"

#include <cmath>

#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

std::string TelemetryText::rounded(double value) {
    return std::isfinite(value) ? CLocaleFormat::roundedInteger(value) : std::string(missing);
}

std::string TelemetryText::temperature(const std::optional<double>& celsius, TemperatureUnit unit) {
    // Temperatures always get one decimal, e.g. 51.66 in Celsius gives "51.7°C".
    return celsius ? format(unit, *celsius, 1) : std::string(missing);
}

}  // namespace vexo
