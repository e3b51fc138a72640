#pragma once

#include <string>

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One application's channel in the mixer VexoFader.
struct VexoFaderAudioAppItem {
    std::string id;
    std::string bundleID;
    std::string appName;
    bool isPlayingAudio = false;
    bool isMuted = false;
    /// 0...2.
    double volume = 0;
    /// Current signal level (root mean square), at least 0.
    float rmsLevel = 0;

    /// Builds a channel with `volume` limited to 0...2 and `rmsLevel` raised to at least 0 (not a
    /// number gives 0). Decoding keeps the values as written.
    static VexoFaderAudioAppItem make(std::string id, std::string bundleID, std::string appName, bool isPlayingAudio,
                                      bool isMuted, double volume, float rmsLevel);

    bool operator==(const VexoFaderAudioAppItem&) const = default;
};

/// All keys required; `rmsLevel` must fit a 32-bit float.
template <>
struct JSONCoder<VexoFaderAudioAppItem> {
    static Json encode(const VexoFaderAudioAppItem& value);
    static VexoFaderAudioAppItem decode(const Json& json);
};

}  // namespace vexo
