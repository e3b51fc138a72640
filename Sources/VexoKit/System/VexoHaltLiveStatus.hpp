#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// The live status of the frozen-app killer VexoHalt.
struct VexoHaltLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    std::vector<std::string> unresponsiveAppNames;
    std::int64_t memoryLeakCount = 0;
    std::vector<std::int32_t> autoFrozenPIDs;
    std::optional<std::string> activeFocusProfileName;
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    /// Within `maxAgeSeconds` of `now` either way and sent by a live process.
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoHaltLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoHaltLiveStatus> {
    static Json encode(const VexoHaltLiveStatus& value);
    static VexoHaltLiveStatus decode(const Json& json);
};

}  // namespace vexo
