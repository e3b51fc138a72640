/*
 * Turns the host's cumulative CPU tick counters into percentages for the interval since the
 * previous sample. `sample` takes one processor-load reading and passes its host part to
 * `sampleHostAggregate` and its per-processor part to `samplePerCore`. Each of those diffs against
 * its own stored ticks and then replaces them, so the first call yields idle 100 and per-core
 * zeros. It then averages the per-core figures by cluster and adds the load averages and the
 * uptime from the boot clock. `lock_` guards only the stored ticks; the platform reads run outside
 * it.
 */
#include "VexoKesraCore/Readers/CPUTelemetryReader.hpp"

#include <algorithm>

#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"

namespace vexo {

namespace {

/// Counters are 64-bit here: one that went down (a reset) contributes nothing to this interval.
double delta(std::uint64_t current, std::uint64_t previous) {
    // Comparing before subtracting keeps the unsigned difference from wrapping: 1000 then 1250
    // gives 250, while 1000 then 40 gives 0.
    return current >= previous ? static_cast<double>(current - previous) : 0.0;
}

CoreClusterKind clusterKind(platform::CPUClusterTopology::Cluster cluster) {
    switch (cluster) {
        case platform::CPUClusterTopology::Cluster::performance:
            return CoreClusterKind::performance;
        case platform::CPUClusterTopology::Cluster::efficiency:
            return CoreClusterKind::efficiency;
        case platform::CPUClusterTopology::Cluster::unknown:
            break;
    }
    // An unknown cluster is the only case that leaves the switch, and it is reported as unified.
    return CoreClusterKind::unified;
}

}  // namespace

CPUTelemetryReader::CPUTelemetryReader(std::int64_t performanceCoreCount, std::int64_t efficiencyCoreCount,
                                       std::shared_ptr<platform::HostStatistics> host,
                                       std::function<SteadyTime()> bootClock)
    : host_(std::move(host)),
      bootClock_(bootClock ? std::move(bootClock) : SteadyClock::now),
      efficiencyCoreCount_(std::max<std::int64_t>(efficiencyCoreCount, 0)),
      performanceCoreCount_(std::max<std::int64_t>(performanceCoreCount, 0)) {}

CPUTelemetryReader::HostShares CPUTelemetryReader::sampleHostAggregate(
    const std::optional<platform::HostStatistics::LoadTicks>& reading) {
    // A missing reading returns the defaults (idle 100) and leaves the stored ticks untouched, so
    // the next reading is compared with the last one that arrived.
    if (!reading) return {};
    const CoreTicks current{reading->user, reading->system, reading->idle, reading->nice};
    std::lock_guard lock(lock_);
    HostShares shares;
    if (prevHostTicks_) {
        const double du = delta(current.user, prevHostTicks_->user);
        const double ds = delta(current.system, prevHostTicks_->system);
        const double di = delta(current.idle, prevHostTicks_->idle);
        const double dn = delta(current.nice, prevHostTicks_->nice);
        // Each share is that counter's fraction of all four deltas. For example, user 30, system
        // 10, idle 60 and nice 0 ticks give 30 %, 10 %, 60 % and 0 %. A zero total keeps idle 100.
        const double total = ((ds + du) + di) + dn;
        if (total > 0) shares = {du / total * 100, ds / total * 100, di / total * 100, dn / total * 100};
    }
    // The baseline is replaced on the first call too, which is why that call alone reports the
    // defaults.
    prevHostTicks_ = current;
    return shares;
}

std::vector<CoreLoadEntry> CPUTelemetryReader::samplePerCore(
    const std::optional<std::vector<platform::HostStatistics::ProcessorLoad>>& reading) {
    if (!reading) return {};
    const std::size_t n = reading->size();
    std::vector<CoreTicks> current;
    current.reserve(n);
    for (const auto& processor : *reading) {
        current.push_back({processor.ticks.user, processor.ticks.system, processor.ticks.idle, processor.ticks.nice});
    }
    std::vector<CoreTicks> old;
    {
        std::lock_guard lock(lock_);
        // The previous ticks are taken and the new ones stored in one locked step, so the diff
        // below runs without the lock.
        old = std::move(prevPerCoreTicks_);
        prevPerCoreTicks_ = current;
    }

    // Where the platform names each processor's cluster, that naming stands. Otherwise the
    // counts decide, with the efficiency cores as the lowest-numbered processors.
    const bool platformNamesClusters =
        std::any_of(reading->begin(), reading->end(), [](const platform::HostStatistics::ProcessorLoad& processor) {
            return processor.cluster != platform::CPUClusterTopology::Cluster::unknown;
        });
    // The counts decide clusters only when both are positive and add up to the processor count.
    // For example, 4 efficiency + 6 performance with 10 processors makes indices 0–3 efficiency
    // and 4–9 performance, while 11 processors leave every core unified.
    const bool countsMapClusters = efficiencyCoreCount_ >= 1 && performanceCoreCount_ >= 1 &&
                                   efficiencyCoreCount_ + performanceCoreCount_ == static_cast<std::int64_t>(n);

    std::vector<CoreLoadEntry> cores;
    cores.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        CoreClusterKind cluster = CoreClusterKind::unified;
        if (platformNamesClusters) {
            // Once any processor names a cluster, a processor that does not name one becomes
            // unified instead of being filled in from the counts.
            cluster = clusterKind((*reading)[i].cluster);
        } else if (countsMapClusters) {
            cluster = static_cast<std::int64_t>(i) < efficiencyCoreCount_ ? CoreClusterKind::efficiency
                                                                          : CoreClusterKind::performance;
        }
        double userPercent = 0;
        double systemPercent = 0;
        // A processor beyond the previous reading's count, as on the first call or when there are
        // more processors than before, reports 0 % user and system.
        if (i < old.size()) {
            const double du = delta(current[i].user, old[i].user);
            const double dn = delta(current[i].nice, old[i].nice);
            const double ds = delta(current[i].system, old[i].system);
            const double di = delta(current[i].idle, old[i].idle);
            // Nice ticks are folded into the user share, so user plus system is the core's busy
            // share of the interval.
            const double busy = du + dn;
            const double total = (busy + ds) + di;
            if (total > 0) {
                userPercent = busy / total * 100;
                systemPercent = ds / total * 100;
            }
        }
        const auto index = static_cast<std::int64_t>(i);
        cores.push_back(CoreLoadEntry{index, index, cluster, userPercent, systemPercent});
    }
    return cores;
}

CPUSnapshot CPUTelemetryReader::sample() {
    const auto reading = host_->readProcessorLoad();
    const HostShares host = sampleHostAggregate(reading.host);
    std::vector<CoreLoadEntry> cores = samplePerCore(reading.processors);

    double performanceSum = 0;
    double efficiencySum = 0;
    std::size_t performanceCount = 0;
    std::size_t efficiencyCount = 0;
    for (const auto& core : cores) {
        if (core.cluster == CoreClusterKind::performance) {
            performanceSum += core.totalPercent();
            ++performanceCount;
        } else if (core.cluster == CoreClusterKind::efficiency) {
            efficiencySum += core.totalPercent();
            ++efficiencyCount;
        }
    }
    // With no performance-classified core, the performance average falls back to the host's busy
    // share (user plus system plus nice), and the efficiency average falls back to 0.
    const double performanceAverage = performanceCount == 0 ? (host.user + host.system) + host.nice
                                                            : performanceSum / static_cast<double>(performanceCount);
    const double efficiencyAverage = efficiencyCount == 0 ? 0.0 : efficiencySum / static_cast<double>(efficiencyCount);

    // Any entry that `loadAverage` leaves unwritten reads 0.
    double loads[3] = {0, 0, 0};
    host_->loadAverage(loads, 3);

    CPUSnapshot snapshot;
    snapshot.userPercent = host.user;
    snapshot.systemPercent = host.system;
    snapshot.idlePercent = host.idle;
    snapshot.nicePercent = host.nice;
    snapshot.perCore = std::move(cores);
    snapshot.performanceAveragePercent = performanceAverage;
    snapshot.efficiencyAveragePercent = efficiencyAverage;
    snapshot.loadAverage1m = loads[0];
    snapshot.loadAverage5m = loads[1];
    snapshot.loadAverage15m = loads[2];
    snapshot.uptimeSeconds = HardwareProfileReader::readUptimeSeconds(bootClock_());
    return snapshot;
}

}  // namespace vexo
