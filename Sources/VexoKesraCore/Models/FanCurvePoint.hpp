#pragma once

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One point of the custom fan curve.
struct FanCurvePoint {
    UUID id;
    double temperatureCelsius;
    /// Percent of the fan's range.
    double fanPercent;

    /// Builds a point with the fan percent limited to 0…100 (not a number gives 100).
    /// Aggregate construction, assignment and decoding take the percent unchanged.
    static FanCurvePoint make(UUID id, double temperatureCelsius, double fanPercent);

    bool operator==(const FanCurvePoint&) const = default;
};

/// All three keys are required on reading; a stored percent is not limited.
template <>
struct JSONCoder<FanCurvePoint> {
    static Json encode(const FanCurvePoint& value);
    static FanCurvePoint decode(const Json& json);
};

}  // namespace vexo
