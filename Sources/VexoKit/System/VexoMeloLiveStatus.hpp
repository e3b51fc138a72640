#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The live status of the music player VexoMelo.
struct VexoMeloLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::string qualityBadge;
    bool isPlaying = false;
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    /// 0...1.
    double volume = 0;

    /// Builds a status with the times raised to at least 0 and `volume` limited to 0...1 (not a
    /// number gives 0 for each).
    static VexoMeloLiveStatus make(Date timestamp, std::int32_t senderPID, std::string title, std::string artist,
                                   std::string album, std::string qualityBadge, bool isPlaying, double elapsedSeconds,
                                   double durationSeconds, double volume);

    /// Elapsed over duration within 0...1; 0 without a positive duration.
    double progress() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoMeloLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoMeloLiveStatus> {
    static Json encode(const VexoMeloLiveStatus& value);
    static VexoMeloLiveStatus decode(const Json& json);
};

}  // namespace vexo
