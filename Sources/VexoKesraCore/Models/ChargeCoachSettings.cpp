/*
 * Builds charge-coach settings with a bounded target and converts them to and from JSON.
 */
#include "VexoKesraCore/Models/ChargeCoachSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>

namespace vexo {

ChargeCoachSettings ChargeCoachSettings::make(bool isEnabled, std::int64_t targetPercent) {
    // `max` applies the lower bound first and `min` the upper one, so 30 becomes 50, 100 becomes
    // 98, and 80 stays 80.
    return ChargeCoachSettings{isEnabled, std::min<std::int64_t>(std::max<std::int64_t>(targetPercent, 50), 98)};
}

Json JSONCoder<ChargeCoachSettings>::encode(const ChargeCoachSettings& v) {
    return JSONObjectWriter().field("isEnabled", v.isEnabled).field("targetPercent", v.targetPercent).take();
}

ChargeCoachSettings JSONCoder<ChargeCoachSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return ChargeCoachSettings{
        .isEnabled = r.required<bool>("isEnabled"),
        .targetPercent = r.required<std::int64_t>("targetPercent"),
    };
}

}  // namespace vexo
