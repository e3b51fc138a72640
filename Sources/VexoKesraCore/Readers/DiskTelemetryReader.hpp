/*
 * Declares a disk reader that keeps a previous counter sample to difference against and a volume
 * list reused within `volumeRescanSeconds` of its scan time, both guarded by `lock_`. The NVMe
 * reader is held by value and sampled on every call.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/BlockStorageDrivers/BlockStorageDrivers.hpp"
#include "Platform/MountedVolumes/MountedVolumes.hpp"
#include "VexoKesraCore/Models/DiskSnapshot.hpp"
#include "VexoKesraCore/Models/VolumeUsageEntry.hpp"
#include "VexoKesraCore/Readers/NVMeSmartReader.hpp"

namespace vexo {

/// Disk throughput and operation rates over all block-storage drivers, the mounted local
/// volumes (rescanned at most every 8 s) and the primary NVMe drive's health.
class DiskTelemetryReader {
public:
    DiskTelemetryReader(std::shared_ptr<platform::BlockStorageDrivers> drivers,
                        std::shared_ptr<platform::MountedVolumes> volumes,
                        std::shared_ptr<platform::NVMeSmartDevices> nvme);

    DiskSnapshot sample(std::chrono::steady_clock::time_point now);

    static constexpr double volumeRescanSeconds = 8;

private:
    struct CounterSample {
        std::uint64_t bytesRead = 0;
        std::uint64_t bytesWrite = 0;
        std::uint64_t opsRead = 0;
        std::uint64_t opsWrite = 0;
        // `sample` sets this to the caller's `now`, not to the moment the counters were read.
        std::chrono::steady_clock::time_point timestamp;
    };

    CounterSample readStorageCounters();
    std::vector<VolumeUsageEntry> readVolumesCached(std::chrono::steady_clock::time_point now);

    std::shared_ptr<platform::BlockStorageDrivers> drivers_;
    std::shared_ptr<platform::MountedVolumes> volumes_;
    std::mutex lock_;
    // Empty until the first `sample`, which therefore reports zero rates.
    std::optional<CounterSample> prevSample_;
    std::vector<VolumeUsageEntry> cachedVolumes_;
    std::optional<std::chrono::steady_clock::time_point> lastVolumeScan_;  // empty: never scanned
    NVMeSmartReader smartReader_;
};

}  // namespace vexo
