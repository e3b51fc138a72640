#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/TemperatureUnit.hpp"

namespace vexo {

/// The number texts the HUD layouts share. A reading that is not a finite number reads "--"
/// wherever a layout would round it or print it, so the HUD keeps drawing.
struct HUDFormat {
    static constexpr const char* missing = "--";

    /// Rounded half away from zero and "%" ("42%").
    static std::string percent(double value);
    /// Rounded half away from zero, then `suffix` ("1235", "12W"); "--" alone when not finite.
    static std::string whole(double value, const std::string& suffix = {});
    /// The integer part ("999" for 999.9); "--" when not finite.
    static std::string truncated(double value);
    /// `decimals` digits and `suffix` ("%.1f" + "G"); rounding as printf does.
    static std::string fixed(double value, int decimals, const std::string& suffix = {});
    /// "%.1fG" of a clock in GHz; "--" when absent.
    static std::string clockGHz(std::optional<double> gigahertz);
    /// The rounded temperature and "°" in the unit ("62°"); "--" when absent.
    static std::string temperatureCompact(TemperatureUnit unit, std::optional<double> celsius);
    /// The temperature with `decimals` digits and "°C"/"°F"; "--" when absent.
    static std::string temperature(TemperatureUnit unit, std::optional<double> celsius, std::int64_t decimals);
    /// A temperature ring's share: (t − 25) / 80, or 0.125 without a reading, limited to 0.05…1.
    static double temperatureProgress(std::optional<double> celsius);
    /// A finite temperature, else none.
    static std::optional<double> finiteCelsius(std::optional<double> celsius);
};

}  // namespace vexo
