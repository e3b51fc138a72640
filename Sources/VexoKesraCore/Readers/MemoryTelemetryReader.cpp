/*
 * Turns one virtual-memory reading into a MemorySnapshot. Page counts are converted to bytes with
 * saturating arithmetic and split into app, wired, compressed, cached and free memory. A pressure
 * gauge percentage is derived from the pressure level. Paging rates come from the difference to
 * the pageins and pageouts stored by the previous call, kept in prevPaging_ under lock_, so the
 * first call reports zero rates. When statistics are unavailable, only the total is filled in and
 * the paging baseline is not touched.
 */
#include "VexoKesraCore/Readers/MemoryTelemetryReader.hpp"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vexo {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t toInt64(std::uint64_t value) {
    return value > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(value);
}

/// pages × page size, held within the signed 64-bit range.
std::int64_t bytesOf(std::uint64_t pages, std::uint64_t pageSize) {
    // Compares against kMax divided by the page size before multiplying, so the product can never
    // overflow. A page size of 0 gives 0.
    if (pageSize != 0 && pages > static_cast<std::uint64_t>(kMax) / pageSize) return kMax;
    return static_cast<std::int64_t>(pages * pageSize);
}

/// a + b for non-negative values, held within the signed 64-bit range.
std::int64_t plus(std::int64_t a, std::int64_t b) {
    // Compares with kMax - b instead of computing a + b, which could overflow.
    return a > kMax - b ? kMax : a + b;
}

double pagesPerSecond(std::uint64_t current, std::uint64_t previous, double elapsed) {
    // A counter that went backwards, as after a reset, gives 0 instead of a huge unsigned
    // difference.
    return current >= previous ? static_cast<double>(current - previous) / elapsed : 0.0;
}

// Raw 4 or more is critical, and 2 or 3 is warning. Everything else, including 0, 1 and negative
// values, is normal.
MemoryPressureLevel levelOf(std::int32_t raw) {
    if (raw >= 4) return MemoryPressureLevel::critical;
    if (raw == 2 || raw == 3) return MemoryPressureLevel::warning;
    return MemoryPressureLevel::normal;
}

}  // namespace

MemoryTelemetryReader::MemoryTelemetryReader(std::shared_ptr<platform::VirtualMemoryStatistics> statistics,
                                             std::shared_ptr<platform::MachineFacts> facts)
    : statistics_(std::move(statistics)), facts_(std::move(facts)) {}

MemorySnapshot MemoryTelemetryReader::sample(std::chrono::steady_clock::time_point now) {
    const std::int64_t total = toInt64(facts_->physicalMemoryBytes());
    const auto reading = statistics_->read();
    // No statistics: the pressure is reported as normal, every other field keeps its default, and
    // prevPaging_ stays as it was.
    if (!reading.statistics) {
        MemorySnapshot snapshot;
        snapshot.totalBytes = total;
        snapshot.pressureLevel = MemoryPressureLevel::normal;
        return snapshot;
    }
    const auto& stats = *reading.statistics;
    // 4096 is assumed when the page size is not reported.
    const std::uint64_t pageSize = reading.pageSize.value_or(4096);

    const std::int64_t internal = bytesOf(stats.internalPageCount, pageSize);
    const std::int64_t purgeable = bytesOf(stats.purgeableCount, pageSize);
    const std::int64_t external = bytesOf(stats.externalPageCount, pageSize);
    const std::int64_t wired = bytesOf(stats.wireCount, pageSize);
    const std::int64_t compressed = bytesOf(stats.compressorPageCount, pageSize);

    // App memory is internal pages less purgeable ones, floored at 0.
    const std::int64_t app = std::max<std::int64_t>(internal - purgeable, 0);
    const std::int64_t cached = plus(purgeable, external);
    std::int64_t used = plus(plus(app, wired), compressed);
    // Used memory is capped at the total so free memory cannot go negative; for example, 17 GB
    // used of 16 GB gives used 16 GB and free 0.
    if (used > total) used = total;
    const std::int64_t freeBytes = total - used;

    const std::int64_t swapTotal = reading.swap ? toInt64(reading.swap->totalBytes) : 0;
    const std::int64_t swapUsed = reading.swap ? toInt64(reading.swap->usedBytes) : 0;

    // A missing level is taken as raw 1, which is normal.
    const MemoryPressureLevel level = levelOf(reading.pressureLevel.value_or(1));

    // A total of 0 gives a base of 0 and avoids dividing by zero.
    const double base = total != 0 ? static_cast<double>(used) / static_cast<double>(total) * 100 : 0.0;
    double gauge = 0;
    switch (level) {
        case MemoryPressureLevel::normal: {
            // Normal: 72% of the base, raised to the wired-plus-compressed share when that is
            // larger, and capped at 69 so it stays below the warning band. For example, base 80
            // gives 57.6; with a 60% pinned share it gives 60; base 100 gives 72, which is capped
            // to 69.
            const double scaled = base * 0.72;
            const double pinned = static_cast<double>(plus(wired, compressed)) /
                                  static_cast<double>(std::max<std::int64_t>(total, 1)) * 100;
            gauge = std::min(scaled <= pinned ? pinned : scaled, 69.0);
            break;
        }
        case MemoryPressureLevel::warning:
            // Warning holds the base within 70..88, so base 50 shows 70. Critical holds it within
            // 89..100.
            gauge = std::max(std::min(base, 88.0), 70.0);
            break;
        case MemoryPressureLevel::critical:
            gauge = std::max(std::min(base, 100.0), 89.0);
            break;
    }

    double pageInsPerSec = 0;
    double pageOutsPerSec = 0;
    {
        std::lock_guard lock(lock_);
        if (prevPaging_) {
            const double elapsed = std::chrono::duration<double>(now - prevPaging_->timestamp).count();
            // For intervals of 50 ms or less the rates stay 0, but the baseline below is still
            // replaced.
            if (elapsed > 0.05) {
                pageInsPerSec = pagesPerSecond(stats.pageins, prevPaging_->pageins, elapsed);
                pageOutsPerSec = pagesPerSecond(stats.pageouts, prevPaging_->pageouts, elapsed);
            }
        }
        // The baseline is replaced on every call that had statistics, so each rate covers only the
        // span since the previous such call.
        prevPaging_ = Paging{stats.pageins, stats.pageouts, now};
    }

    MemorySnapshot snapshot;
    snapshot.totalBytes = total;
    snapshot.usedBytes = used;
    snapshot.appBytes = app;
    snapshot.wiredBytes = wired;
    snapshot.compressedBytes = compressed;
    snapshot.cachedBytes = std::max<std::int64_t>(cached, 0);
    snapshot.freeBytes = std::max<std::int64_t>(freeBytes, 0);
    snapshot.swapTotalBytes = swapTotal;
    snapshot.swapUsedBytes = swapUsed;
    snapshot.pressureLevel = level;
    snapshot.pressurePercent = gauge;
    snapshot.pageInsPerSec = pageInsPerSec;
    snapshot.pageOutsPerSec = pageOutsPerSec;
    return snapshot;
}

}  // namespace vexo
