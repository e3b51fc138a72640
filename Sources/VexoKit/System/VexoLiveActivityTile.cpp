/*
 * Builds, checks and JSON-codes the card that each suite application shares with the others. make
 * normalises a tile for sending, while decode takes every field exactly as read, so only tiles
 * built through make are sure to have progress within 0...1 and a symbol name filled in. Both
 * coder methods write and read the timestamp through VexoSuiteStatusDate, so that type sets the
 * date form in the JSON.
 */
#include "VexoKit/System/VexoLiveActivityTile.hpp"

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoLiveActivityTile VexoLiveActivityTile::make(VexoSuiteApp app, Date timestamp, std::int32_t senderPID,
                                                std::string titleEN, std::string titleTR, std::string primaryMetric,
                                                std::optional<std::string> secondaryMetric,
                                                std::optional<double> progress, std::optional<std::string> symbolName,
                                                Tone tone, std::int64_t priority) {
    // Only a present value is limited: 1.4 becomes 1 and -0.2 becomes 0, while an absent progress
    // stays absent instead of turning into 0.
    if (progress) progress = VexoSuiteLimits::clamp(*progress, 0, 1);
    // The values follow the member declaration order, so a reordered member would shift every
    // value after it. The qualified vexo::symbolName is the free function that gives the
    // application's own icon, because the parameter of the same name hides it here.
    return {app,
            timestamp,
            senderPID,
            std::move(titleEN),
            std::move(titleTR),
            std::move(primaryMetric),
            std::move(secondaryMetric),
            progress,
            symbolName ? std::move(*symbolName) : std::string(vexo::symbolName(app)),
            tone,
            priority};
}

bool VexoLiveActivityTile::isFresh(Date now, double maxAgeSeconds) const {
    // The freshness rule lives in VexoSuiteFreshness; the tile only supplies its timestamp and
    // sender PID.
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoLiveActivityTile>::encode(const VexoLiveActivityTile& v) {
    return JSONObjectWriter()
        .field("app", v.app)
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("titleEN", v.titleEN)
        .field("titleTR", v.titleTR)
        .field("primaryMetric", v.primaryMetric)
        .field("secondaryMetric", v.secondaryMetric)
        .field("progress", v.progress)
        .field("symbolName", v.symbolName)
        .field("tone", v.tone)
        .field("priority", v.priority)
        .take();
}

VexoLiveActivityTile JSONCoder<VexoLiveActivityTile>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<VexoSuiteApp>("app"),
            r.required<VexoSuiteStatusDate>("timestamp").value,
            r.required<std::int32_t>("senderPID"),
            r.required<std::string>("titleEN"),
            r.required<std::string>("titleTR"),
            r.required<std::string>("primaryMetric"),
            r.optional<std::string>("secondaryMetric"),
            r.optional<double>("progress"),
            r.required<std::string>("symbolName"),
            r.required<VexoLiveActivityTile::Tone>("tone"),
            r.required<std::int64_t>("priority")};
}

}  // namespace vexo
