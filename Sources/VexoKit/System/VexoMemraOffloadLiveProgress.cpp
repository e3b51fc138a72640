/*
 * Builds and JSON-codes the progress record of one offload run, which travels inside VexoMemra's
 * live status. make is the only place that applies limits: it raises totalSteps and clamps
 * fractionCompleted, while stepIndex, the byte figures and the texts pass through unchanged. The
 * coder pair writes and reads every member under its own name, with the timestamp going through
 * VexoSuiteStatusDate both ways.
 */
#include "VexoKit/System/VexoMemraOffloadLiveProgress.hpp"

#include <algorithm>

#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoMemraOffloadLiveProgress VexoMemraOffloadLiveProgress::make(
    Date timestamp, bool isRunning, bool isCompletedSummary, std::int64_t stepIndex, std::int64_t totalSteps,
    double fractionCompleted, std::string phaseTitleEN, std::string phaseTitleTR, std::string detailEN,
    std::string detailTR, std::int64_t allocatedBytes, std::int64_t targetBytes,
    std::vector<std::string> frozenAppNames, std::string livePressure) {
    // The values follow the member declaration order. A totalSteps of 0 or -3 becomes 1, so after
    // make the total is never below 1, and a fractionCompleted of 1.7 becomes 1. stepIndex is not
    // checked against totalSteps.
    return {timestamp,
            isRunning,
            isCompletedSummary,
            stepIndex,
            std::max<std::int64_t>(totalSteps, 1),
            VexoSuiteLimits::clamp(fractionCompleted, 0, 1),
            std::move(phaseTitleEN),
            std::move(phaseTitleTR),
            std::move(detailEN),
            std::move(detailTR),
            allocatedBytes,
            targetBytes,
            std::move(frozenAppNames),
            std::move(livePressure)};
}

Json JSONCoder<VexoMemraOffloadLiveProgress>::encode(const VexoMemraOffloadLiveProgress& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("isRunning", v.isRunning)
        .field("isCompletedSummary", v.isCompletedSummary)
        .field("stepIndex", v.stepIndex)
        .field("totalSteps", v.totalSteps)
        .field("fractionCompleted", v.fractionCompleted)
        .field("phaseTitleEN", v.phaseTitleEN)
        .field("phaseTitleTR", v.phaseTitleTR)
        .field("detailEN", v.detailEN)
        .field("detailTR", v.detailTR)
        .field("allocatedBytes", v.allocatedBytes)
        .field("targetBytes", v.targetBytes)
        .field("frozenAppNames", v.frozenAppNames)
        .field("livePressure", v.livePressure)
        .take();
}

VexoMemraOffloadLiveProgress JSONCoder<VexoMemraOffloadLiveProgress>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // A decoded record may still carry a totalSteps of 0 or a fraction above 1; a missing or
    // mistyped key makes required fail instead of falling back to a default.
    return {r.required<VexoSuiteStatusDate>("timestamp").value,
            r.required<bool>("isRunning"),
            r.required<bool>("isCompletedSummary"),
            r.required<std::int64_t>("stepIndex"),
            r.required<std::int64_t>("totalSteps"),
            r.required<double>("fractionCompleted"),
            r.required<std::string>("phaseTitleEN"),
            r.required<std::string>("phaseTitleTR"),
            r.required<std::string>("detailEN"),
            r.required<std::string>("detailTR"),
            r.required<std::int64_t>("allocatedBytes"),
            r.required<std::int64_t>("targetBytes"),
            r.required<std::vector<std::string>>("frozenAppNames"),
            r.required<std::string>("livePressure")};
}

}  // namespace vexo
