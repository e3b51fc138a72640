/*
 * Computes disk rates by differencing summed driver counters between calls, and attaches the
 * local-volume list and NVMe health. `sample` reads the counters, the volume list (from a cache
 * refreshed at most every `volumeRescanSeconds`) and the SMART reader. Under `lock_` it then
 * compares the counters with the stored previous sample and stores the new one. The first call,
 * and any call less than 0.05 s after the previous one, reports zero rates.
 */
#include "VexoKesraCore/Readers/DiskTelemetryReader.hpp"

#include <algorithm>
#include <chrono>

namespace vexo {

namespace {

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double rate(std::uint64_t now, std::uint64_t before, double elapsed) {
    // A counter lower than before gives 0 instead of a wrapped value. For example, 10 000 000 then
    // 20 000 000 bytes over 2 s gives 5 000 000 bytes per second.
    return now < before ? 0.0 : static_cast<double>(now - before) / elapsed;
}

}  // namespace

DiskTelemetryReader::DiskTelemetryReader(std::shared_ptr<platform::BlockStorageDrivers> drivers,
                                         std::shared_ptr<platform::MountedVolumes> volumes,
                                         std::shared_ptr<platform::NVMeSmartDevices> nvme)
    : drivers_(std::move(drivers)), volumes_(std::move(volumes)), smartReader_(std::move(nvme)) {}

DiskSnapshot DiskTelemetryReader::sample(std::chrono::steady_clock::time_point now) {
    CounterSample counters = readStorageCounters();
    counters.timestamp = now;
    std::vector<VolumeUsageEntry> volumes = readVolumesCached(now);
    NVMeSmartSnapshot smart = smartReader_.sample(now, false);

    double readRate = 0, writeRate = 0, readOps = 0, writeOps = 0;
    {
        std::lock_guard guard(lock_);
        if (prevSample_) {
            const double elapsed = seconds(prevSample_->timestamp, now);
            // Below 0.05 s the rates stay 0, so a zero or negative elapsed time never reaches the
            // division; the baseline is still replaced, so the next call measures from this one.
            if (elapsed > 0.05) {
                readRate = rate(counters.bytesRead, prevSample_->bytesRead, elapsed);
                writeRate = rate(counters.bytesWrite, prevSample_->bytesWrite, elapsed);
                readOps = rate(counters.opsRead, prevSample_->opsRead, elapsed);
                writeOps = rate(counters.opsWrite, prevSample_->opsWrite, elapsed);
            }
        }
        prevSample_ = counters;
    }
    return DiskSnapshot{
        .readBytesPerSec = readRate,
        .writeBytesPerSec = writeRate,
        .readIOPS = readOps,
        .writeIOPS = writeOps,
        .totalReadBytes = counters.bytesRead,
        .totalWrittenBytes = counters.bytesWrite,
        .volumes = std::move(volumes),
        .smart = std::move(smart),
    };
}

DiskTelemetryReader::CounterSample DiskTelemetryReader::readStorageCounters() {
    CounterSample sum;
    const auto drivers = drivers_->drivers();
    // Without a driver list the totals are all zero.
    if (!drivers) return sum;
    // Sums wrap around on overflow, like the driver counters themselves.
    for (const auto& stats : *drivers) {
        if (!stats) continue;
        sum.bytesRead += stats->bytesRead.value_or(0);
        sum.bytesWrite += stats->bytesWrite.value_or(0);
        sum.opsRead += stats->operationsRead.value_or(0);
        sum.opsWrite += stats->operationsWrite.value_or(0);
    }
    return sum;
}

std::vector<VolumeUsageEntry> DiskTelemetryReader::readVolumesCached(std::chrono::steady_clock::time_point now) {
    {
        std::lock_guard guard(lock_);
        // The cache is used only if a scan happened, found at least one volume and is under 8 s
        // old; an empty result is rescanned on every call.
        if (lastVolumeScan_ && !cachedVolumes_.empty() && seconds(*lastVolumeScan_, now) < volumeRescanSeconds) {
            return cachedVolumes_;
        }
    }

    std::vector<VolumeUsageEntry> entries;
    for (const auto& volume : volumes_->mountedVolumes()) {
        if (!volume.readable) continue;
        // A volume with no local flag counts as local. One without a positive total capacity is
        // skipped.
        if (!volume.isLocal.value_or(true)) continue;
        if (!volume.totalCapacity || *volume.totalCapacity < 1) continue;

        std::string name = volume.name.value_or("");
        // Without a name, the last path component is used: "/Volumes/Data" gives "Data". "/"
        // yields an empty name, which, like an empty given name, becomes "Macintosh HD".
        if (!volume.name) {
            const auto slash = volume.path.find_last_of('/');
            name = slash == std::string::npos ? volume.path : volume.path.substr(slash + 1);
        }
        if (name.empty()) name = "Macintosh HD";

        std::int64_t available = 0;
        // The capacity for important usage is preferred when it is at least 1 byte; otherwise the
        // plain available capacity is used, or 0 if that is absent.
        if (volume.availableCapacityForImportantUsage && *volume.availableCapacityForImportantUsage >= 1) {
            available = *volume.availableCapacityForImportantUsage;
        } else {
            available = volume.availableCapacity.value_or(0);
        }
        entries.push_back(VolumeUsageEntry{
            .id = volume.path,
            .name = std::move(name),
            .mountPath = volume.path,
            .totalBytes = *volume.totalCapacity,
            .availableBytes = available,
            .isInternal = volume.isInternal.value_or(true),
            .reservedBytes = volume.reservedCapacity,
        });
    }
    // The start-up volume first, then the largest; equal sizes keep the system's order.
    std::stable_sort(entries.begin(), entries.end(), [](const VolumeUsageEntry& a, const VolumeUsageEntry& b) {
        const bool aRoot = a.mountPath == "/";
        const bool bRoot = b.mountPath == "/";
        if (aRoot != bRoot) return aRoot;
        return a.totalBytes > b.totalBytes;
    });

    std::lock_guard guard(lock_);
    cachedVolumes_ = entries;
    lastVolumeScan_ = now;
    return entries;
}

}  // namespace vexo
