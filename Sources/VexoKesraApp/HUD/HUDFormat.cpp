/*
 * Turns HUD readings into the short texts the layouts draw, falling back to "--" whenever a
 * rounding helper gives no value, a number is not finite or a reading is absent. The temperature
 * helpers first pass their reading through finiteCelsius, and temperatureProgress maps Celsius
 * onto a ring share.
 */
#include "VexoKesraApp/HUD/HUDFormat.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

std::string HUDFormat::percent(double value) {
    const auto rounded = KesraRounding::halfAwayFromZero(value);
    return rounded ? std::to_string(*rounded) + "%" : std::string(missing);
}

std::string HUDFormat::whole(double value, const std::string& suffix) {
    const auto rounded = KesraRounding::halfAwayFromZero(value);
    return rounded ? std::to_string(*rounded) + suffix : std::string(missing);
}

std::string HUDFormat::truncated(double value) {
    const auto integral = KesraRounding::truncated(value);
    return integral ? std::to_string(*integral) : std::string(missing);
}

std::string HUDFormat::fixed(double value, int decimals, const std::string& suffix) {
    // This check is needed here because CLocaleFormat::fixed receives the value directly, and
    // infinities and NaN must not reach it.
    if (!std::isfinite(value)) return missing;
    return CLocaleFormat::fixed(value, decimals) + suffix;
}

std::string HUDFormat::clockGHz(std::optional<double> gigahertz) {
    return gigahertz ? fixed(*gigahertz, 1, "G") : std::string(missing);
}

std::optional<double> HUDFormat::finiteCelsius(std::optional<double> celsius) {
    return celsius && std::isfinite(*celsius) ? celsius : std::nullopt;
}

std::string HUDFormat::temperatureCompact(TemperatureUnit unit, std::optional<double> celsius) {
    const auto value = finiteCelsius(celsius);
    return value ? formatCompact(unit, *value) : std::string(missing);
}

std::string HUDFormat::temperature(TemperatureUnit unit, std::optional<double> celsius, std::int64_t decimals) {
    const auto value = finiteCelsius(celsius);
    return value ? format(unit, *value, decimals) : std::string(missing);
}

double HUDFormat::temperatureProgress(std::optional<double> celsius) {
    const auto value = finiteCelsius(celsius);
    // At 65 °C this gives (65 − 25) / 80 = 0.5. At 25 °C it gives 0, which is raised to 0.05. At
    // 120 °C it gives 1.1875, which is capped at 1. Without a finite reading it gives 0.125.
    const double progress = value ? (*value - 25) / 80 : 0.125;
    return std::clamp(progress, 0.05, 1.0);
}

}  // namespace vexo
