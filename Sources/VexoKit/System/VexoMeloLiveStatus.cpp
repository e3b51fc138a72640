/*
 * Builds, measures and JSON-codes the music player's live status. make limits the times and the
 * volume for sending, but decode keeps what it reads, so progress clamps its own result instead of
 * trusting the fields. Freshness is left to VexoSuiteFreshness, given the status's timestamp and
 * sender PID.
 */
#include "VexoKit/System/VexoMeloLiveStatus.hpp"

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoMeloLiveStatus VexoMeloLiveStatus::make(Date timestamp, std::int32_t senderPID, std::string title,
                                            std::string artist, std::string album, std::string qualityBadge,
                                            bool isPlaying, double elapsedSeconds, double durationSeconds,
                                            double volume) {
    // The values follow the member declaration order; an elapsed time of -2 becomes 0 and a volume
    // of 1.3 becomes 1.
    return {timestamp,
            senderPID,
            std::move(title),
            std::move(artist),
            std::move(album),
            std::move(qualityBadge),
            isPlaying,
            VexoSuiteLimits::atLeast(elapsedSeconds, 0),
            VexoSuiteLimits::atLeast(durationSeconds, 0),
            VexoSuiteLimits::clamp(volume, 0, 1)};
}

double VexoMeloLiveStatus::progress() const {
    // The negated test also catches a not-a-number duration, since any comparison with it is
    // false, and it keeps zero out of the division.
    if (!(durationSeconds > 0)) return 0;
    // Elapsed 30 of 120 gives 0.25; elapsed 90 of 60, which decoded data can hold, gives 1.5 and
    // is cut to 1.
    return VexoSuiteLimits::clamp(elapsedSeconds / durationSeconds, 0, 1);
}

bool VexoMeloLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoMeloLiveStatus>::encode(const VexoMeloLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("title", v.title)
        .field("artist", v.artist)
        .field("album", v.album)
        .field("qualityBadge", v.qualityBadge)
        .field("isPlaying", v.isPlaying)
        .field("elapsedSeconds", v.elapsedSeconds)
        .field("durationSeconds", v.durationSeconds)
        .field("volume", v.volume)
        .take();
}

VexoMeloLiveStatus JSONCoder<VexoMeloLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Every key is required, and none of the limits from make is applied.
    return {r.required<VexoSuiteStatusDate>("timestamp").value,
            r.required<std::int32_t>("senderPID"),
            r.required<std::string>("title"),
            r.required<std::string>("artist"),
            r.required<std::string>("album"),
            r.required<std::string>("qualityBadge"),
            r.required<bool>("isPlaying"),
            r.required<double>("elapsedSeconds"),
            r.required<double>("durationSeconds"),
            r.required<double>("volume")};
}

}  // namespace vexo
