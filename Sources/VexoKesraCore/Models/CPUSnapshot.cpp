/*
 * Derives the headline CPU load from a sample, supplies the placeholder, and converts the sample
 * to and from JSON. The keys equal the member names, and every key is read with `required`.
 */
#include "VexoKesraCore/Models/CPUSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>

namespace vexo {

namespace {

// A share in percent: negative or not-a-number gives 0, above 100 gives 100.
double clampedCPUPercent(double value) {
    // `value >= 0` is false for NaN and for negatives, so both become 0; `std::min` then caps the
    // result, so 130 gives 100 and -2 gives 0.
    return std::min(value >= 0 ? value : 0.0, 100.0);
}

}  // namespace

double CPUSnapshot::totalPercent() const {
    // Idle is left out of the sum. User 40, system 25 and nice 5 give 70; user 80 and system 30
    // give 110, which is clamped to 100.
    return clampedCPUPercent((userPercent + systemPercent) + nicePercent);
}

CPUSnapshot CPUSnapshot::placeholder() {
    CPUSnapshot out;
    // Because user, system and nice stay 0, `totalPercent()` of the placeholder is 0.
    out.idlePercent = 100;
    return out;
}

Json JSONCoder<CPUSnapshot>::encode(const CPUSnapshot& value) {
    return JSONObjectWriter()
        .field("userPercent", value.userPercent)
        .field("systemPercent", value.systemPercent)
        .field("idlePercent", value.idlePercent)
        .field("nicePercent", value.nicePercent)
        .field("perCore", value.perCore)
        .field("performanceAveragePercent", value.performanceAveragePercent)
        .field("efficiencyAveragePercent", value.efficiencyAveragePercent)
        .field("loadAverage1m", value.loadAverage1m)
        .field("loadAverage5m", value.loadAverage5m)
        .field("loadAverage15m", value.loadAverage15m)
        .field("uptimeSeconds", value.uptimeSeconds)
        .take();
}

CPUSnapshot JSONCoder<CPUSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Unlike `BatterySnapshot`, no key here is optional, including the per-core list.
    return CPUSnapshot{
        .userPercent = r.required<double>("userPercent"),
        .systemPercent = r.required<double>("systemPercent"),
        .idlePercent = r.required<double>("idlePercent"),
        .nicePercent = r.required<double>("nicePercent"),
        .perCore = r.required<std::vector<CoreLoadEntry>>("perCore"),
        .performanceAveragePercent = r.required<double>("performanceAveragePercent"),
        .efficiencyAveragePercent = r.required<double>("efficiencyAveragePercent"),
        .loadAverage1m = r.required<double>("loadAverage1m"),
        .loadAverage5m = r.required<double>("loadAverage5m"),
        .loadAverage15m = r.required<double>("loadAverage15m"),
        .uptimeSeconds = r.required<double>("uptimeSeconds"),
    };
}

}  // namespace vexo
