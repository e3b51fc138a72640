/*
 * Builds, summarizes, age-checks and serializes the mixer's live status. `make` clamps the master
 * volume to 0...1, while decoding requires every key and keeps the volume as written.
 */
#include "VexoKit/System/VexoFaderLiveStatus.hpp"

#include <algorithm>

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoFaderLiveStatus VexoFaderLiveStatus::make(Date timestamp, std::int32_t senderPID, double masterVolume,
                                              std::string outputDeviceName,
                                              std::vector<VexoFaderAudioAppItem> channels) {
    return {timestamp, senderPID, VexoSuiteLimits::clamp(masterVolume, 0, 1), std::move(outputDeviceName),
            std::move(channels)};
}

std::int64_t VexoFaderLiveStatus::activePlayingCount() const {
    // A channel counts as active only when it plays and is not muted, so a muted playing channel
    // adds only to mutedCount. Example: playing-unmuted, playing-muted and silent-muted give 1
    // active and 2 muted.
    return std::count_if(channels.begin(), channels.end(),
                         [](const auto& c) { return c.isPlayingAudio && !c.isMuted; });
}

std::int64_t VexoFaderLiveStatus::mutedCount() const {
    return std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.isMuted; });
}

bool VexoFaderLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoFaderLiveStatus>::encode(const VexoFaderLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("masterVolume", v.masterVolume)
        .field("outputDeviceName", v.outputDeviceName)
        .field("channels", v.channels)
        .take();
}

VexoFaderLiveStatus JSONCoder<VexoFaderLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Channels decode through the item coder, so a single bad channel, such as one with an
    // out-of-range level, fails the whole status.
    return {r.required<VexoSuiteStatusDate>("timestamp").value, r.required<std::int32_t>("senderPID"),
            r.required<double>("masterVolume"), r.required<std::string>("outputDeviceName"),
            r.required<std::vector<VexoFaderAudioAppItem>>("channels")};
}

}  // namespace vexo
