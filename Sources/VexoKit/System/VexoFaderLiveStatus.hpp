#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VexoKit/System/VexoFaderAudioAppItem.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The live status of the audio mixer VexoFader.
struct VexoFaderLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    /// 0...1.
    double masterVolume = 0;
    std::string outputDeviceName;
    std::vector<VexoFaderAudioAppItem> channels;

    /// Builds a status with `masterVolume` limited to 0...1.
    static VexoFaderLiveStatus make(Date timestamp, std::int32_t senderPID, double masterVolume,
                                    std::string outputDeviceName, std::vector<VexoFaderAudioAppItem> channels);

    /// Channels playing and not muted.
    std::int64_t activePlayingCount() const;
    /// Muted channels, playing or not.
    std::int64_t mutedCount() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoFaderLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoFaderLiveStatus> {
    static Json encode(const VexoFaderLiveStatus& value);
    static VexoFaderLiveStatus decode(const Json& json);
};

}  // namespace vexo
