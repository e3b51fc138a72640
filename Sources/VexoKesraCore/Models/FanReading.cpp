/*
 * Turns one fan's RPM figures into a 0–100 speed position and converts readings to and from JSON
 * objects, requiring every key when reading.
 */
#include "VexoKesraCore/Models/FanReading.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

double FanReading::speedPercent() const {
    const double span = maxRPM - minRPM;
    double ratio = 0;
    // A range wider than 1 rpm is measured from minRPM. With min 1200, max 6000 and current 3600,
    // the ratio is 2400/4800, which gives 50.
    if (span > 1) {
        ratio = (currentRPM - minRPM) / span;
    } else if (maxRPM > 0) {
        // With a degenerate range the ratio is taken against max alone. With no positive max there
        // is nothing to scale by, so the result is 0.
        ratio = currentRPM / maxRPM;
    } else {
        return 0;
    }
    const double value = ratio * 100;
    // The negated test also turns a NaN ratio into 0.
    if (!(value >= 0)) return 0;
    if (value >= 100) return 100;
    return value;
}

Json JSONCoder<FanReading>::encode(const FanReading& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("index", value.index)
        .field("name", value.name)
        .field("currentRPM", value.currentRPM)
        .field("minRPM", value.minRPM)
        .field("maxRPM", value.maxRPM)
        .field("targetRPM", value.targetRPM)
        .take();
}

FanReading JSONCoder<FanReading>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return FanReading{
        .id = r.required<std::int64_t>("id"),
        .index = r.required<std::int64_t>("index"),
        .name = r.required<std::string>("name"),
        .currentRPM = r.required<double>("currentRPM"),
        .minRPM = r.required<double>("minRPM"),
        .maxRPM = r.required<double>("maxRPM"),
        .targetRPM = r.required<double>("targetRPM"),
    };
}

}  // namespace vexo
