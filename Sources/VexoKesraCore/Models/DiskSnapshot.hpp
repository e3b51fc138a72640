#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/NVMeSmartSnapshot.hpp"
#include "VexoKesraCore/Models/VolumeUsageEntry.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Disk throughput and operation rates, lifetime counters, mounted volumes and NVMe health.
struct DiskSnapshot {
    double readBytesPerSec{};
    double writeBytesPerSec{};
    double readIOPS{};
    double writeIOPS{};
    std::uint64_t totalReadBytes{};
    std::uint64_t totalWrittenBytes{};
    /// The volume at "/" first, then by capacity, largest first.
    std::vector<VolumeUsageEntry> volumes{};
    NVMeSmartSnapshot smart{};

    /// The volume mounted at "/", else the first volume; absent without volumes.
    std::optional<VolumeUsageEntry> primaryVolume() const;

    /// Stands for a disk source not read yet: zero figures, no volumes, the unavailable health form.
    static DiskSnapshot placeholder();

    bool operator==(const DiskSnapshot&) const = default;
};

template <>
struct JSONCoder<DiskSnapshot> {
    static Json encode(const DiskSnapshot& value);
    static DiskSnapshot decode(const Json& json);
};

}  // namespace vexo
