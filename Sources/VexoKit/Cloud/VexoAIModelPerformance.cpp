/*
 * Maps a model's performance estimates to and from JSON. Only speedTier is required; every
 * estimate and score may be absent.
 */
#include "VexoKit/Cloud/VexoAIModelPerformance.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoAIModelPerformance>::encode(const VexoAIModelPerformance& v) {
    return JSONObjectWriter()
        .field("speedTier", v.speedTier)
        .field("tokensPerSecEstimate", v.tokensPerSecEstimate)
        .field("ttftMsEstimate", v.ttftMsEstimate)
        .field("qualityScore", v.qualityScore)
        .field("codingScore", v.codingScore)
        .field("agenticScore", v.agenticScore)
        .field("visionScore", v.visionScore)
        .field("reasoningScore", v.reasoningScore)
        .take();
}

VexoAIModelPerformance JSONCoder<VexoAIModelPerformance>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Reads follow declaration order because braced initialisation assigns by position. The seven
    // optional integers share one type, so a misordered read would compile and silently swap
    // figures.
    return {r.required<std::string>("speedTier"),       r.optional<std::int64_t>("tokensPerSecEstimate"),
            r.optional<std::int64_t>("ttftMsEstimate"), r.optional<std::int64_t>("qualityScore"),
            r.optional<std::int64_t>("codingScore"),    r.optional<std::int64_t>("agenticScore"),
            r.optional<std::int64_t>("visionScore"),    r.optional<std::int64_t>("reasoningScore")};
}

}  // namespace vexo
