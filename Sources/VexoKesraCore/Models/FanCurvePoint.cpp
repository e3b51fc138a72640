/*
 * Builds curve points with a limited fan percent and converts points to and from JSON objects,
 * requiring all three keys when reading.
 */
#include "VexoKesraCore/Models/FanCurvePoint.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <cmath>

namespace vexo {

FanCurvePoint FanCurvePoint::make(UUID id, double temperatureCelsius, double fanPercent) {
    // NaN is handled here because it would fail both range checks and pass through unchanged. For
    // example, 130 becomes 100, -5 becomes 0, and 40 stays 40. The temperature is never limited.
    double percent = (std::isnan(fanPercent) || fanPercent > 100) ? 100.0 : fanPercent;
    if (percent < 0) percent = 0;
    return FanCurvePoint{id, temperatureCelsius, percent};
}

Json JSONCoder<FanCurvePoint>::encode(const FanCurvePoint& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("temperatureCelsius", v.temperatureCelsius)
        .field("fanPercent", v.fanPercent)
        .take();
}

FanCurvePoint JSONCoder<FanCurvePoint>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return FanCurvePoint{
        .id = r.required<UUID>("id"),
        .temperatureCelsius = r.required<double>("temperatureCelsius"),
        .fanPercent = r.required<double>("fanPercent"),
    };
}

}  // namespace vexo
