/*
 * Builds, encodes and decodes one mixer channel. `make` bounds volume and level, while decoding
 * keeps them as written but rejects a level that a float cannot hold.
 */
#include "VexoKit/System/VexoFaderAudioAppItem.hpp"

#include <cmath>
#include <limits>

#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoFaderAudioAppItem VexoFaderAudioAppItem::make(std::string id, std::string bundleID, std::string appName,
                                                  bool isPlayingAudio, bool isMuted, double volume, float rmsLevel) {
    return {std::move(id),
            std::move(bundleID),
            std::move(appName),
            isPlayingAudio,
            isMuted,
            VexoSuiteLimits::clamp(volume, 0, 2),
            static_cast<float>(VexoSuiteLimits::atLeast(rmsLevel, 0))};
}

Json JSONCoder<VexoFaderAudioAppItem>::encode(const VexoFaderAudioAppItem& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("bundleID", v.bundleID)
        .field("appName", v.appName)
        .field("isPlayingAudio", v.isPlayingAudio)
        .field("isMuted", v.isMuted)
        .field("volume", v.volume)
        .field("rmsLevel", static_cast<double>(v.rmsLevel))
        .take();
}

VexoFaderAudioAppItem JSONCoder<VexoFaderAudioAppItem>::decode(const Json& json) {
    const JSONObjectReader r(json);
    const double rms = r.required<double>("rmsLevel");
    // The negated test also rejects not-a-number, for which every comparison is false. 1e39 fails
    // too, since it exceeds the float maximum of about 3.4e38.
    if (!(std::fabs(rms) <= std::numeric_limits<float>::max())) throw JSONDecodingError("rmsLevel: out of range");
    return {r.required<std::string>("id"),
            r.required<std::string>("bundleID"),
            r.required<std::string>("appName"),
            r.required<bool>("isPlayingAudio"),
            r.required<bool>("isMuted"),
            r.required<double>("volume"),
            static_cast<float>(rms)};
}

}  // namespace vexo
