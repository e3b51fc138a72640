#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo {

/// How much memory the machine has and uses beyond its physical memory: compressed memory, swap
/// and the memory sibling's pools, sparse disks and RAM disks, with the applications it froze.
/// A plain value compared field by field; it has no JSON form.
struct VexoVirtualMemorySummary {
    std::int64_t physicalTotalBytes{};
    std::int64_t physicalUsedBytes{};
    std::int64_t compressedBytes{};
    std::int64_t swapTotalBytes{};
    std::int64_t swapUsedBytes{};
    std::int64_t swapFileCount{};
    bool swapEncrypted{};
    /// "normal", "warning" or "critical" from the system; the sibling's own text otherwise.
    std::string pressureLevel{};
    /// The figures came from a fresh status of the memory sibling.
    bool isVexoMemraRunning{};
    std::int64_t activeDiskPoolCount{};
    std::int64_t diskPoolVirtualBytes{};
    std::int64_t diskPoolActualDiskBytes{};
    std::vector<std::string> diskPoolNames{};
    std::int64_t mountedSparseDiskCount{};
    std::int64_t sparseDiskVirtualBytes{};
    std::int64_t sparseDiskActualBytes{};
    std::vector<std::string> sparseDiskNames{};
    std::int64_t mountedRAMDiskCount{};
    std::int64_t ramDiskTotalBytes{};
    std::vector<std::string> ramDiskNames{};
    std::int64_t frozenAppCount{};
    std::vector<std::int32_t> frozenPIDs{};
    std::int64_t reclaimedFromFrozenBytes{};

    /// Pools + sparse disks + RAM disks.
    std::int64_t totalVexoMemraVirtualCapacityBytes() const;
    /// The sibling's capacity plus the larger of swap total and swap used.
    std::int64_t totalVirtualAllocatedBytes() const;
    /// Swap used + pool and sparse-disk space used + RAM disks (a RAM disk counts as fully used).
    std::int64_t totalVirtualUsedBytes() const;
    /// Used / allocated × 100, clamped to 0..100; 0 when nothing is allocated.
    double virtualUsedPercent() const;
    /// Physical memory plus everything allocated beyond it.
    std::int64_t totalEffectiveMemoryCapacityBytes() const;

    bool operator==(const VexoVirtualMemorySummary&) const = default;
};

}  // namespace vexo
