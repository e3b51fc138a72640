#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo {

/// How much memory the machine has and uses beyond its physical memory: compressed memory, swap,
/// and VexoMemra's pools, sparse disks, RAM disks and frozen applications. Totals are 64-bit sums
/// held at the 64-bit limit instead of overflowing; percentages are limited to 0...100.
struct VexoVirtualMemorySummary {
    std::int64_t physicalTotalBytes = 0;
    std::int64_t physicalUsedBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t swapTotalBytes = 0;
    std::int64_t swapUsedBytes = 0;
    std::int64_t swapFileCount = 0;
    bool swapEncrypted = false;
    /// "normal", "warning" or "critical" from the system; VexoMemra's own word from its status.
    std::string pressureLevel;
    bool isVexoMemraRunning = false;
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

    /// The value shown before the first read: the physical memory, encrypted swap, "normal",
    /// everything else zero or empty.
    static VexoVirtualMemorySummary placeholder(std::int64_t physicalTotalBytes);

    bool isSwapActive() const;
    bool isVexoMemraVirtualExpansionActive() const;
    bool isAnyVirtualMemoryActive() const;
    double physicalUsedPercent() const;
    double swapUsedPercent() const;
    std::int64_t totalVexoMemraVirtualCapacityBytes() const;
    std::int64_t totalVirtualAllocatedBytes() const;
    /// Swap used plus the pools' and sparse disks' space on disk plus the RAM disks (fully used).
    std::int64_t totalVirtualUsedBytes() const;
    double virtualUsedPercent() const;
    std::int64_t totalEffectiveMemoryCapacityBytes() const;
    std::int64_t totalEffectiveUsedBytes() const;
    /// "0 B" without capacity, else "<used> / <allocated>" in byte texts.
    std::string virtualSpaceUsageText() const;
    /// Short token for the menu bar and HUD: "2.5G", "150G", "400M", "0G", or the capacity.
    std::string compactVirtualUsedToken() const;
    /// The sources in use joined with " + ": "Pool …", "vDisk …", "RAMDisk …", "Swap …".
    std::string compactBadgeText() const;

    bool operator==(const VexoVirtualMemorySummary&) const = default;
};

}  // namespace vexo
