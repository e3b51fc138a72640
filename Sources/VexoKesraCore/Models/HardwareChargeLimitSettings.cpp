/*
 * Builds charge limiter settings with each numeric input pulled into its allowed range. It derives
 * the charge at which a paused battery may resume, and converts records to and from JSON with
 * every key required. Only make limits values. A decoded or directly built record can hold any
 * numbers, which is why sailingResumePercent guards its subtraction.
 */
#include "VexoKesraCore/Models/HardwareChargeLimitSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexo {

HardwareChargeLimitSettings HardwareChargeLimitSettings::make(bool isEnabled, std::int64_t limitPercent,
                                                              std::int64_t sailingDeltaPercent,
                                                              bool heatProtectionEnabled,
                                                              double heatProtectionMaxCelsius, bool topUpToFullActive,
                                                              bool restoreOnQuit) {
    // NaN would pass through std::clamp unchanged, because it compares false against both bounds,
    // so it is replaced by the top of the range first. For example, 60 becomes 48 and 30 becomes
    // 32.
    const double heatMax =
        std::isnan(heatProtectionMaxCelsius) ? 48.0 : std::clamp(heatProtectionMaxCelsius, 32.0, 48.0);
    // For example, a limit of 100 becomes 95 and a delta of 1 becomes 2, so the resume point comes
    // out as 93.
    return HardwareChargeLimitSettings{
        .isEnabled = isEnabled,
        .limitPercent = std::clamp<std::int64_t>(limitPercent, 50, 95),
        .sailingDeltaPercent = std::clamp<std::int64_t>(sailingDeltaPercent, 2, 15),
        .heatProtectionEnabled = heatProtectionEnabled,
        .heatProtectionMaxCelsius = heatMax,
        .topUpToFullActive = topUpToFullActive,
        .restoreOnQuit = restoreOnQuit,
    };
}

std::int64_t HardwareChargeLimitSettings::sailingResumePercent() const {
    std::int64_t difference = 0;
    // The checked builtin avoids the undefined behaviour of signed overflow. On overflow, a
    // negative delta means the true difference lies above the maximum and a positive delta means
    // it lies below the minimum, so the result saturates in that direction.
    if (__builtin_sub_overflow(limitPercent, sailingDeltaPercent, &difference)) {
        // Only stored values far outside the initializer's ranges get here.
        difference = sailingDeltaPercent < 0 ? std::numeric_limits<std::int64_t>::max()
                                             : std::numeric_limits<std::int64_t>::min();
    }
    // For example, limit 80 with delta 5 gives 75, while limit 50 with delta 15 gives 35, which is
    // raised to 45. The minimum saturation also ends at 45.
    return std::max<std::int64_t>(difference, 45);
}

Json JSONCoder<HardwareChargeLimitSettings>::encode(const HardwareChargeLimitSettings& v) {
    return JSONObjectWriter()
        .field("isEnabled", v.isEnabled)
        .field("limitPercent", v.limitPercent)
        .field("sailingDeltaPercent", v.sailingDeltaPercent)
        .field("heatProtectionEnabled", v.heatProtectionEnabled)
        .field("heatProtectionMaxCelsius", v.heatProtectionMaxCelsius)
        .field("topUpToFullActive", v.topUpToFullActive)
        .field("restoreOnQuit", v.restoreOnQuit)
        .take();
}

// Decoding reads the same seven keys that encode writes and passes their values through as stored,
// without going through make.
HardwareChargeLimitSettings JSONCoder<HardwareChargeLimitSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return HardwareChargeLimitSettings{
        .isEnabled = r.required<bool>("isEnabled"),
        .limitPercent = r.required<std::int64_t>("limitPercent"),
        .sailingDeltaPercent = r.required<std::int64_t>("sailingDeltaPercent"),
        .heatProtectionEnabled = r.required<bool>("heatProtectionEnabled"),
        .heatProtectionMaxCelsius = r.required<double>("heatProtectionMaxCelsius"),
        .topUpToFullActive = r.required<bool>("topUpToFullActive"),
        .restoreOnQuit = r.required<bool>("restoreOnQuit"),
    };
}

}  // namespace vexo
