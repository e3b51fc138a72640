#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/System/VexoMemraOffloadLiveProgress.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// What the memory sibling VexoMemra tells the suite: memory, swap, its pools and disks, the
/// applications it froze and a running offload.
struct VexoMemraLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    double usedPercent = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    std::string pressureLevel;
    std::int64_t healthScore = 0;
    std::int64_t activeDiskPoolCount = 0;
    std::int64_t diskPoolVirtualBytes = 0;
    std::int64_t diskPoolActualDiskBytes = 0;
    std::vector<std::string> diskPoolNames;
    std::int64_t mountedSparseDiskCount = 0;
    std::int64_t sparseDiskVirtualBytes = 0;
    std::int64_t sparseDiskActualBytes = 0;
    std::vector<std::string> sparseDiskNames;
    std::int64_t mountedRAMDiskCount = 0;
    std::int64_t ramDiskTotalBytes = 0;
    std::vector<std::string> ramDiskNames;
    std::int64_t frozenAppCount = 0;
    std::vector<std::int32_t> frozenPIDs;
    std::int64_t reclaimedFromFrozenBytes = 0;
    std::optional<VexoMemraOffloadLiveProgress> offloadProgress;

    /// Any pool, sparse disk or RAM disk is present.
    bool hasVirtualDiskExpansion() const;
    /// Pool plus sparse-disk capacity (saturating).
    std::int64_t totalVirtualPoolCapacityBytes() const;
    /// Pool plus sparse-disk space on disk (saturating).
    std::int64_t totalVirtualDiskActualBytes() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoMemraLiveStatus&) const = default;
};

template <>
struct JSONCoder<VexoMemraLiveStatus> {
    static Json encode(const VexoMemraLiveStatus& value);
    static VexoMemraLiveStatus decode(const Json& json);
};

}  // namespace vexo
