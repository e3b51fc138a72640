#pragma once

#include <optional>
#include <string>

#include "VexoKesraCore/Models/TemperatureUnit.hpp"

namespace vexo {

/// The texts every output (summary, dashboard, and the views to come) writes for a telemetry
/// figure, so a figure reads the same wherever it is shown.
class TelemetryText {
public:
    TelemetryText() = delete;

    /// The placeholder for a figure that is absent or not a number.
    static constexpr const char* missing = "--";

    /// The nearest integer, halves away from zero, as decimal text (never "-0"); "--" for NaN or
    /// infinity. The value is never converted to an integer type where that could overflow.
    static std::string rounded(double value);

    /// The temperature in `unit` with one decimal and the unit's symbol ("51.7°C"); "--" when absent.
    static std::string temperature(const std::optional<double>& celsius, TemperatureUnit unit);
};

}  // namespace vexo
