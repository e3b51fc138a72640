/*
 * Samples every process in the process table and ranks the busiest ones by CPU, memory, disk and
 * energy. Rates come from the difference between this call's per-process counters and the previous
 * call's, which are held in a pid-sorted, immutable vector behind `prevSamples_`. The lock guards
 * only the copy and the replacement of that pointer, so two calls may both read the same baseline.
 * A process seen for the first time gets zero rates, so it can qualify only by memory. Every
 * process with task info is stored as the next baseline, but only those over a threshold are named
 * and ranked.
 */
#include "VexoKesraCore/Readers/TopProcessSampler.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>

#include "VexoKesraCore/Readers/StableMergeSort.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo {

namespace {

constexpr std::uint64_t kMemoryThresholdBytes = 7'999'999;  // listed above this resident size
constexpr double kCPUThresholdPercent = 0.2;
constexpr double kDiskThresholdBytesPerSec = 4096;
constexpr double kWakeupWeight = 0.04;
constexpr double kDiskBytesPerScorePoint = 5'000'000;
constexpr double kMinimumIntervalSeconds = 0.05;
constexpr double kCPUTolerancePercent = 0.05;
constexpr double kDiskToleranceBytesPerSec = 100;
constexpr double kEnergyTolerance = 0.05;
constexpr std::size_t kCandidateReserve = 512;

// A counter below its previous value gives 0 instead of wrapping the unsigned subtraction.
double countPerSecond(std::uint64_t current, std::uint64_t previous, double elapsed) {
    return current >= previous ? static_cast<double>(current - previous) / elapsed : 0.0;
}

/// The last component of a path, as a file name: trailing separators do not count.
std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // "/usr/bin/" gives "bin", "/" stays "/", and a path with no slash is returned whole; an empty
    // path gives an empty name.
    if (path == "/") return "/";
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// `order` is taken by value, so each call sorts a fresh identity permutation. Sorting indices
// moves 4-byte values instead of whole entries. The merge sort is needed because the tolerance
// comparators below are not strict weak orderings.
std::vector<TopProcessEntry> firstOrdered(const std::vector<TopProcessEntry>& candidates,
                                          std::vector<std::uint32_t> order, std::size_t limit,
                                          bool (*before)(const TopProcessEntry&, const TopProcessEntry&)) {
    stableMergeSort(order, [&](std::uint32_t a, std::uint32_t b) { return before(candidates[a], candidates[b]); });
    std::vector<TopProcessEntry> list;
    const std::size_t count = std::min(limit, order.size());
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) list.push_back(candidates[order[i]]);
    return list;
}

bool cpuBefore(const TopProcessEntry& a, const TopProcessEntry& b) {
    // CPU figures within 0.05 points count as equal and fall back to memory. For example, 10.00%
    // and 10.03% are ordered by resident bytes.
    if (std::fabs(a.cpuPercent - b.cpuPercent) > kCPUTolerancePercent) return a.cpuPercent > b.cpuPercent;
    return a.memoryBytes > b.memoryBytes;
}

bool memoryBefore(const TopProcessEntry& a, const TopProcessEntry& b) {
    if (a.memoryBytes != b.memoryBytes) return a.memoryBytes > b.memoryBytes;
    return a.cpuPercent > b.cpuPercent;
}

bool diskBefore(const TopProcessEntry& a, const TopProcessEntry& b) {
    const double ta = a.diskReadBytesPerSec + a.diskWriteBytesPerSec;
    const double tb = b.diskReadBytesPerSec + b.diskWriteBytesPerSec;
    if (std::fabs(ta - tb) > kDiskToleranceBytesPerSec) return ta > tb;
    return a.cpuPercent > b.cpuPercent;
}

bool energyBefore(const TopProcessEntry& a, const TopProcessEntry& b) {
    if (std::fabs(a.energyImpactScore - b.energyImpactScore) > kEnergyTolerance) {
        return a.energyImpactScore > b.energyImpactScore;
    }
    return a.memoryBytes > b.memoryBytes;
}

}  // namespace

// The timebase parts are raised to at least 1, so the tick conversion never divides by zero and
// never zeroes every time.
TopProcessSampler::TopProcessSampler(std::shared_ptr<platform::ProcessTable> table)
    : table_(std::move(table)), prevSamples_(std::make_shared<const SampleMap>()) {
    const auto timebase = table_->timebase();
    timebaseNumerator_ = std::max<std::uint64_t>(timebase.numerator, 1);
    timebaseDenominator_ = std::max<std::uint64_t>(timebase.denominator, 1);
}

// The name is the executable path's last component. When that is empty, the short name is used,
// while the decoded path, possibly empty, is still returned.
std::pair<std::string, std::string> TopProcessSampler::resolveNameAndPath(std::int32_t pid) {
    const std::string rawPath = table_->executablePath(pid);
    std::string path = rawPath.empty() ? std::string() : UTF8Decoder::decodeReplacing(rawPath);
    if (!path.empty()) {
        std::string name = lastPathComponent(path);
        if (!name.empty()) return {std::move(name), std::move(path)};
    }
    const std::string rawName = table_->shortName(pid);
    std::string name = rawName.empty() ? std::string() : UTF8Decoder::decodeReplacing(rawName);
    return {std::move(name), std::move(path)};
}

TopProcessSampler::SampleResult TopProcessSampler::sample(std::int64_t limit,
                                                          std::chrono::steady_clock::time_point now) {
    std::vector<std::int32_t> pids;
    // A failed or empty listing returns an empty result and leaves the previous baseline
    // untouched.
    if (!table_->listAllPids(pids) || pids.empty()) return {};

    std::shared_ptr<const SampleMap> previous;
    {
        std::lock_guard lock(lock_);
        previous = prevSamples_;
    }
    auto samples = std::make_shared<SampleMap>();
    samples->reserve(pids.size());
    std::vector<TopProcessEntry> candidates;
    candidates.reserve(kCandidateReserve);

    // Listings come in identifier order, like the previous samples, so a search goes on from
    // the last match, where the next one usually is.
    auto cursor = previous->begin();
    // The lambda relies on `pids` mostly rising and `previous` being sorted. It checks the cursor
    // and the entry after it before falling back to a binary search. For example, with baseline
    // pids 10, 20 and 30, a lookup of 20 steps from 10 to 20. A later lookup of 5 restarts at the
    // beginning because 20 is not below 5.
    const auto findPrevious = [&](std::int32_t pid) -> const ProcResourceSample* {
        const bool onward = cursor == previous->begin() || std::prev(cursor)->first < pid;
        auto it = onward ? cursor : previous->begin();  // everything before `it` is below `pid`
        if (it != previous->end() && it->first < pid && ++it != previous->end() && it->first < pid) {
            it = std::lower_bound(it, previous->end(), pid,
                                  [](const auto& item, std::int32_t value) { return item.first < value; });
        }
        cursor = it;
        return it != previous->end() && it->first == pid ? &it->second : nullptr;
    };

    for (const std::int32_t pid : pids) {
        if (pid <= 0) continue;
        const auto task = table_->taskInfo(pid);
        if (!task) continue;

        ProcResourceSample current;
        // Task times are converted from ticks to nanoseconds with the table's timebase ratio.
        current.totalTimeNs =
            timebaseNumerator_ * ((task->totalUserTime + task->totalSystemTime) / timebaseDenominator_);
        if (const auto usage = table_->resourceUsage(pid)) {
            current.diskReadBytes = usage->diskBytesRead;
            current.diskWriteBytes = usage->diskBytesWritten;
            current.idleWakeups = usage->packageIdleWakeups;
            current.hasUsage = true;
        }
        current.timestamp = now;
        // Every process with task info is stored, not only candidates, so each one has a baseline
        // on the next call.
        samples->emplace_back(pid, current);

        double cpuPercent = 0;
        double readPerSec = 0;
        double writePerSec = 0;
        double weightedWakeups = 0;
        if (const ProcResourceSample* old = findPrevious(pid)) {
            const double elapsed = std::chrono::duration<double>(now - old->timestamp).count();
            // Intervals of 0.05 s or less leave every rate at 0. A CPU delta of 500,000,000 ns
            // over 1 s gives 50%.
            if (elapsed > kMinimumIntervalSeconds) {
                if (current.totalTimeNs >= old->totalTimeNs) {
                    cpuPercent =
                        static_cast<double>(current.totalTimeNs - old->totalTimeNs) / (elapsed * 1'000'000'000.0) * 100;
                }
                // Counters that could not be read last time are no baseline: measuring from the 0
                // stood in for them would report the process's whole history as one interval.
                if (old->hasUsage) {
                    readPerSec = countPerSecond(current.diskReadBytes, old->diskReadBytes, elapsed);
                    writePerSec = countPerSecond(current.diskWriteBytes, old->diskWriteBytes, elapsed);
                    weightedWakeups = countPerSecond(current.idleWakeups, old->idleWakeups, elapsed) * kWakeupWeight;
                }
            }
        }

        // Any one threshold suffices: memory, CPU or disk. Names are resolved only after this
        // test, to avoid path lookups for idle processes.
        const bool candidate = task->residentBytes > kMemoryThresholdBytes || cpuPercent >= kCPUThresholdPercent ||
                               readPerSec + writePerSec >= kDiskThresholdBytesPerSec;
        if (!candidate) continue;
        auto [name, path] = resolveNameAndPath(pid);
        if (name.empty()) continue;
        // For example, 10% CPU, 50 wakeups/s (weighted to 2) and 10,000,000 disk bytes/s (2
        // points) give a score of 14.
        const double energy =
            std::max(cpuPercent + weightedWakeups + (readPerSec + writePerSec) / kDiskBytesPerScorePoint, 0.0);
        // Resident bytes are clamped to the signed 64-bit range before narrowing.
        const auto memoryBytes = static_cast<std::int64_t>(
            std::min<std::uint64_t>(task->residentBytes, std::numeric_limits<std::int64_t>::max()));
        candidates.push_back(TopProcessEntry::make(pid, std::move(name), std::move(path), std::max(cpuPercent, 0.0),
                                                   memoryBytes, task->threadCount, readPerSec, writePerSec, energy));
        candidates.back().startTime = task->startTime;
    }

    // Sorting keeps the baseline in pid order for `findPrevious` on the next call; the sort is
    // skipped when the listing was already ordered.
    if (!std::is_sorted(samples->begin(), samples->end(),
                        [](const auto& a, const auto& b) { return a.first < b.first; })) {
        std::stable_sort(samples->begin(), samples->end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    {
        std::lock_guard lock(lock_);
        prevSamples_ = std::move(samples);
    }

    SampleResult result;
    // A limit of 0 or below still stores the new baseline but returns empty lists.
    const std::size_t count = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    if (count == 0 || candidates.empty()) return result;
    std::vector<std::uint32_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    result.topCPU = firstOrdered(candidates, order, count, cpuBefore);
    result.topMemory = firstOrdered(candidates, order, count, memoryBefore);
    result.topDisk = firstOrdered(candidates, order, count, diskBefore);
    result.topEnergy = firstOrdered(candidates, order, count, energyBefore);
    return result;
}

}  // namespace vexo
