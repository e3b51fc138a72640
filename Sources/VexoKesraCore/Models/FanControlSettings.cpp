/*
 * Supplies the fan curve's default points and turns a temperature into a commanded fan percent.
 * Fixed modes return whatever fixedPercent gives for the mode. The custom curve is evaluated on a
 * sorted copy, so the stored point order is never changed by evaluation. Encoding writes the mode
 * and the curve, and decoding requires both keys.
 */
#include "VexoKesraCore/Models/FanControlSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

// Each call draws new random identifiers, so two default curves are not expected to compare equal,
// because the defaulted equality includes each point's id.
std::vector<FanCurvePoint> FanControlSettings::defaultCurve() {
    return {
        FanCurvePoint{UUID::random(), 45, 25},
        FanCurvePoint{UUID::random(), 65, 50},
        FanCurvePoint{UUID::random(), 80, 80},
        FanCurvePoint{UUID::random(), 92, 100},
    };
}

FanControlSettings FanControlSettings::make(FanControlMode mode) {
    return FanControlSettings{mode, defaultCurve()};
}

std::optional<double> FanControlSettings::targetPercent(double t) const {
    if (mode != FanControlMode::customCurve) return fixedPercent(mode);

    std::vector<FanCurvePoint> sorted = curvePoints;
    // Ascending temperature; a point whose temperature is not a number sorts after all others,
    // so the ordering stays strict and weak whatever the editor stored.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FanCurvePoint& a, const FanCurvePoint& b) {
        if (std::isnan(a.temperatureCelsius)) return false;
        return std::isnan(b.temperatureCelsius) || a.temperatureCelsius < b.temperatureCelsius;
    });
    // With no points to interpolate between, any temperature gives 50.
    if (sorted.empty()) return 50.0;
    // Outside the curve the end points hold flat. With the default curve, 30 °C gives 25 and 95 °C
    // gives 100.
    if (t <= sorted.front().temperatureCelsius) return sorted.front().fanPercent;
    if (t >= sorted.back().temperatureCelsius) return sorted.back().fanPercent;
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        const FanCurvePoint& p = sorted[i];
        const FanCurvePoint& q = sorted[i + 1];
        if (p.temperatureCelsius <= t && t <= q.temperatureCelsius) {
            // The 0.1 floor keeps two points at the same temperature from dividing by zero. With
            // the points 65→50 and 80→80, a reading of 70 gives 50 + 5/15·30 = 60.
            const double span = std::max(q.temperatureCelsius - p.temperatureCelsius, 0.1);
            return p.fanPercent + (t - p.temperatureCelsius) / span * (q.fanPercent - p.fanPercent);
        }
    }
    // Reached when no pair brackets the temperature, for example when t is not a number and every
    // comparison above fails.
    return sorted.back().fanPercent;
}

Json JSONCoder<FanControlSettings>::encode(const FanControlSettings& v) {
    return JSONObjectWriter().field("mode", v.mode).field("curvePoints", v.curvePoints).take();
}

FanControlSettings JSONCoder<FanControlSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return FanControlSettings{
        .mode = r.required<FanControlMode>("mode"),
        .curvePoints = r.required<std::vector<FanCurvePoint>>("curvePoints"),
    };
}

}  // namespace vexo
