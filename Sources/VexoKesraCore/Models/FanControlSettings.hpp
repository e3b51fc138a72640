#pragma once

#include <optional>
#include <vector>

#include "VexoKesraCore/Models/FanControlMode.hpp"
#include "VexoKesraCore/Models/FanCurvePoint.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The fan mode and the custom curve. The curve keeps the order the user left it in and is
/// sorted only when evaluated.
struct FanControlSettings {
    FanControlMode mode;
    std::vector<FanCurvePoint> curvePoints;

    /// The default curve (45 °C → 25 %, 65 → 50, 80 → 80, 92 → 100), new identifiers each call.
    static std::vector<FanCurvePoint> defaultCurve();
    /// A record with the given mode and a newly made default curve.
    static FanControlSettings make(FanControlMode mode);

    /// The fan percent to command at `temperatureCelsius`: none in `auto_`, the fixed speed
    /// of the fixed modes, and for the custom curve a linear interpolation over a stably
    /// sorted copy of the points (50 for an empty curve, the end points' percents beyond
    /// them). The result is not limited further.
    std::optional<double> targetPercent(double temperatureCelsius) const;

    bool operator==(const FanControlSettings&) const = default;
};

/// Both keys are required on reading, and every point must be complete.
template <>
struct JSONCoder<FanControlSettings> {
    static Json encode(const FanControlSettings& value);
    static FanControlSettings decode(const Json& json);
};

}  // namespace vexo
