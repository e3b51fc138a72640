/*
 * Tests how CPUTelemetryReader turns cumulative tick counters from a HostStatistics source into
 * percentage shares between consecutive sample() calls. It also labels each processor with a
 * cluster kind, averages load per cluster, and passes through load averages and uptime. The fake
 * host hands out queued readings to successive samples. The reader keeps the last good reading as
 * its baseline, so the first sample reports all idle and later ones measure from that baseline.
 * The last two tests use the Linux backend, first on a copied fixture tree whose proc/stat is
 * rewritten between samples, then on the running machine.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "Platform/HostStatistics/FakeHostStatistics.hpp"
#include "Platform/HostStatistics/LinuxHostStatistics.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/CPUTelemetryReader.hpp"

namespace vexo {
namespace {

using platform::FakeHostStatistics;
using platform::HostStatistics;
using Cluster = platform::CPUClusterTopology::Cluster;
using Ticks = HostStatistics::LoadTicks;

/// `n` processors all at the same counters, with the given clusters (unknown when none given).
HostStatistics::LoadReading reading(Ticks host, std::vector<Ticks> cores, std::vector<Cluster> clusters = {}) {
    // Ticks fields are in the order user, system, idle, nice, as the worked deltas below rely on.
    // Processors past the end of clusters get Cluster::unknown, which lets the reader fall back to
    // its counting rule.
    HostStatistics::LoadReading r;
    r.host = host;
    std::vector<HostStatistics::ProcessorLoad> processors;
    for (std::size_t i = 0; i < cores.size(); ++i) {
        processors.push_back({cores[i], i < clusters.size() ? clusters[i] : Cluster::unknown});
    }
    r.processors = std::move(processors);
    return r;
}

// The clock lambda captures this and returns boot on every call, so a test moves the reported
// uptime by changing boot. The rig must outlive any reader it makes.
struct CPURig {
    std::shared_ptr<FakeHostStatistics> host = std::make_shared<FakeHostStatistics>();
    SteadyTime boot = SteadyTime{} + std::chrono::hours(1);
    CPUTelemetryReader make(std::int64_t performance, std::int64_t efficiency) {
        return CPUTelemetryReader(performance, efficiency, host, [this] { return boot; });
    }
};

std::vector<CoreClusterKind> clustersOf(const CPUSnapshot& snapshot) {
    std::vector<CoreClusterKind> kinds;
    for (const auto& core : snapshot.perCore) kinds.push_back(core.cluster);
    return kinds;
}

// Without a baseline, every share is 0 and idle is 100, but each processor is still listed with id
// and index equal to its position. Load averages are copied straight through.
TEST(CPUTelemetryReader, FirstCallHasNothingToCompareWith) {
    CPURig rig;
    rig.host->pushReading(reading({100, 50, 800, 10}, std::vector<Ticks>(8, {10, 5, 80, 1})));
    rig.host->setLoadAverage({1.5, 1.25, 1.0});
    auto reader = rig.make(4, 4);
    const auto first = reader.sample();
    EXPECT_EQ(first.userPercent, 0);
    EXPECT_EQ(first.systemPercent, 0);
    EXPECT_EQ(first.idlePercent, 100);
    EXPECT_EQ(first.nicePercent, 0);
    ASSERT_EQ(first.perCore.size(), 8u);
    for (std::size_t i = 0; i < first.perCore.size(); ++i) {
        EXPECT_EQ(first.perCore[i].id, static_cast<std::int64_t>(i));
        EXPECT_EQ(first.perCore[i].index, static_cast<std::int64_t>(i));
        EXPECT_EQ(first.perCore[i].userPercent, 0);
        EXPECT_EQ(first.perCore[i].systemPercent, 0);
    }
    EXPECT_EQ(first.performanceAveragePercent, 0);
    EXPECT_EQ(first.efficiencyAveragePercent, 0);
    EXPECT_EQ(first.loadAverage1m, 1.5);
    EXPECT_EQ(first.loadAverage5m, 1.25);
    EXPECT_EQ(first.loadAverage15m, 1.0);
}

// When the platform names no clusters, the counts are used only if both are positive and add up to
// the processor count. The lowest-numbered efficiency-count cores become efficiency cores and the
// rest performance. Otherwise, as with 8 + 0, 4 + 4 on 10, or any negative count, every core is
// unified.
TEST(CPUTelemetryReader, MapsClustersFromCountsWhenThePlatformNamesNone) {
    struct Case {
        std::int64_t performance;
        std::int64_t efficiency;
        std::size_t processors;
        std::size_t efficiencyCores;  // lowest-numbered; SIZE_MAX: every core unified
    };
    const std::vector<Case> cases{
        {4, 4, 8, 4},         {6, 2, 8, 2},          {8, 0, 8, SIZE_MAX},
        {4, 4, 10, SIZE_MAX}, {-4, -4, 8, SIZE_MAX}, {-1, 9, 8, SIZE_MAX},
    };
    for (const auto& c : cases) {
        CPURig rig;
        // The counters themselves do not matter here, since only cluster labels are checked.
        rig.host->pushReading(reading({1, 1, 1, 1}, std::vector<Ticks>(c.processors)));
        auto reader = rig.make(c.performance, c.efficiency);
        const auto kinds = clustersOf(reader.sample());
        ASSERT_EQ(kinds.size(), c.processors);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto expected = c.efficiencyCores == SIZE_MAX ? CoreClusterKind::unified
                                  : i < c.efficiencyCores       ? CoreClusterKind::efficiency
                                                                : CoreClusterKind::performance;
            EXPECT_EQ(kinds[i], expected) << c.performance << "P " << c.efficiency << "E core " << i;
        }
    }
}

TEST(CPUTelemetryReader, UsesTheClustersThePlatformNames) {
    // A hybrid x86 machine lists its performance threads first, and the profile counts physical
    // cores (2P + 4E on 8 threads): the platform's naming stands, not the counting rule.
    CPURig rig;
    const std::vector<Cluster> named{Cluster::performance, Cluster::performance, Cluster::performance,
                                     Cluster::performance, Cluster::efficiency,  Cluster::efficiency,
                                     Cluster::efficiency,  Cluster::unknown};
    // The all-zero first reading is the baseline, so the second reading's counters are the deltas.
    // Core 5's busy share is user 10 + system 10 = 20.
    rig.host->pushReading(reading({0, 0, 0, 0}, std::vector<Ticks>(8), named));
    rig.host->pushReading(reading({0, 0, 0, 0},
                                  {{50, 0, 50, 0},
                                   {50, 0, 50, 0},
                                   {100, 0, 0, 0},
                                   {100, 0, 0, 0},
                                   {10, 0, 90, 0},
                                   {10, 10, 80, 0},
                                   {0, 0, 100, 0},
                                   {100, 0, 0, 0}},
                                  named));
    auto reader = rig.make(2, 4);
    // This first sample only stores the baseline.
    reader.sample();
    const auto snapshot = reader.sample();
    EXPECT_EQ(clustersOf(snapshot),
              (std::vector<CoreClusterKind>{CoreClusterKind::performance, CoreClusterKind::performance,
                                            CoreClusterKind::performance, CoreClusterKind::performance,
                                            CoreClusterKind::efficiency, CoreClusterKind::efficiency,
                                            CoreClusterKind::efficiency, CoreClusterKind::unified}));
    EXPECT_DOUBLE_EQ(snapshot.performanceAveragePercent, 75);  // (50 + 50 + 100 + 100) / 4
    EXPECT_DOUBLE_EQ(snapshot.efficiencyAveragePercent, 10);   // (10 + 20 + 0) / 3; unified core left out
}

// Each share is its delta over the summed delta of all four counters. The host moved 30 + 20 + 40
// + 10 = 100 ticks, so the deltas read directly as percentages.
TEST(CPUTelemetryReader, ComputesSharesFromCounterDifferences) {
    CPURig rig;
    rig.host->pushReading(reading({1000, 1000, 1000, 1000}, {{1000, 1000, 1000, 1000}}));
    // Host: user 30, system 20, idle 40, nice 10. Core: user 30, nice 10, system 20, idle 40.
    rig.host->pushReading(reading({1030, 1020, 1040, 1010}, {{1030, 1020, 1040, 1010}}));
    auto reader = rig.make(0, 0);
    reader.sample();
    const auto snapshot = reader.sample();
    EXPECT_DOUBLE_EQ(snapshot.userPercent, 30);
    EXPECT_DOUBLE_EQ(snapshot.systemPercent, 20);
    EXPECT_DOUBLE_EQ(snapshot.idlePercent, 40);
    EXPECT_DOUBLE_EQ(snapshot.nicePercent, 10);
    ASSERT_EQ(snapshot.perCore.size(), 1u);
    EXPECT_DOUBLE_EQ(snapshot.perCore[0].userPercent, 40);  // nice counts as user load per core
    EXPECT_DOUBLE_EQ(snapshot.perCore[0].systemPercent, 20);
    EXPECT_EQ(snapshot.perCore[0].cluster, CoreClusterKind::unified);
    // Without clusters the performance average is the host-wide busy share.
    EXPECT_DOUBLE_EQ(snapshot.performanceAveragePercent, 60);
    EXPECT_EQ(snapshot.efficiencyAveragePercent, 0);
}

// With equal readings the total delta is 0, and the reader reports idle 100 instead of dividing by
// zero.
TEST(CPUTelemetryReader, UnchangedAndDecreasingCountersGiveNoLoad) {
    CPURig rig;
    rig.host->pushReading(reading({500, 500, 500, 500}, {{500, 500, 500, 500}}));
    rig.host->pushReading(reading({500, 500, 500, 500}, {{500, 500, 500, 500}}));
    // A counter that went down contributes 0, not a wrap-around near 2^64: user and nice fell.
    rig.host->pushReading(reading({100, 510, 530, 400}, {{100, 510, 530, 400}}));
    auto reader = rig.make(0, 0);
    reader.sample();
    auto snapshot = reader.sample();
    EXPECT_EQ(snapshot.idlePercent, 100);
    EXPECT_EQ(snapshot.userPercent, 0);
    EXPECT_EQ(snapshot.perCore[0].totalPercent(), 0);
    // User and nice went down and count as 0, while system rose 10 and idle 30. That gives a total
    // of 40: system 10 / 40 = 25 and idle 30 / 40 = 75.
    snapshot = reader.sample();
    EXPECT_DOUBLE_EQ(snapshot.userPercent, 0);
    EXPECT_DOUBLE_EQ(snapshot.nicePercent, 0);
    EXPECT_DOUBLE_EQ(snapshot.systemPercent, 25);
    EXPECT_DOUBLE_EQ(snapshot.idlePercent, 75);
    EXPECT_DOUBLE_EQ(snapshot.perCore[0].userPercent, 0);
    EXPECT_DOUBLE_EQ(snapshot.perCore[0].systemPercent, 25);
}

// The third processor first appears in the second reading, so it has no baseline and reports 0 for
// that sample. Core 1 measures from zero: 50 / 100 = 50.
TEST(CPUTelemetryReader, NewProcessorsStartAtZero) {
    CPURig rig;
    rig.host->pushReading(reading({0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}}));
    rig.host->pushReading(reading({0, 0, 0, 0}, {{50, 0, 50, 0}, {50, 0, 50, 0}, {90, 0, 10, 0}}));
    rig.host->pushReading(reading({0, 0, 0, 0}, {{100, 0, 100, 0}, {100, 0, 100, 0}, {180, 0, 20, 0}}));
    auto reader = rig.make(0, 0);
    reader.sample();
    auto snapshot = reader.sample();
    ASSERT_EQ(snapshot.perCore.size(), 3u);
    EXPECT_DOUBLE_EQ(snapshot.perCore[1].userPercent, 50);
    EXPECT_EQ(snapshot.perCore[2].userPercent, 0);
    snapshot = reader.sample();
    // With a baseline in place, core 2's next delta is user 90 of 100 ticks.
    EXPECT_DOUBLE_EQ(snapshot.perCore[2].userPercent, 90);
}

TEST(CPUTelemetryReader, FailedReadingsKeepTheirBaselines) {
    CPURig rig;
    rig.host->pushReading(reading({100, 100, 100, 100}, {{100, 100, 100, 100}}));
    // A default LoadReading makes both the host and per-processor queries fail.
    rig.host->pushReading(HostStatistics::LoadReading{});  // both queries fail
    rig.host->pushReading(reading({110, 100, 110, 100}, {{110, 100, 110, 100}}));
    // A failed load-average query reports 0 for each average.
    rig.host->setLoadAverage({}, true);
    auto reader = rig.make(1, 1);
    reader.sample();
    const auto failed = reader.sample();
    EXPECT_EQ(failed.idlePercent, 100);
    EXPECT_TRUE(failed.perCore.empty());
    EXPECT_EQ(failed.performanceAveragePercent, 0);  // host busy share 0 + 0 + 0
    EXPECT_EQ(failed.efficiencyAveragePercent, 0);
    EXPECT_EQ(failed.loadAverage1m, 0);
    // The next good reading measures from the last good one.
    const auto next = reader.sample();
    EXPECT_DOUBLE_EQ(next.userPercent, 50);
    EXPECT_DOUBLE_EQ(next.perCore[0].userPercent, 50);
}

// No reading is queued, and uptime still comes from the clock: one hour from the clock's zero
// point is 3600 s. Only the 1-minute load average is supplied, so the other two read 0.
TEST(CPUTelemetryReader, ReportsUptimeAndPartialLoadAverages) {
    CPURig rig;
    rig.host->setLoadAverage({0.75});
    auto reader = rig.make(0, 0);
    const auto snapshot = reader.sample();
    EXPECT_EQ(snapshot.uptimeSeconds, 3600);
    rig.boot += std::chrono::milliseconds(2500);
    EXPECT_EQ(reader.sample().uptimeSeconds, 3602.5);
    EXPECT_EQ(snapshot.loadAverage1m, 0.75);
    EXPECT_EQ(snapshot.loadAverage5m, 0);
    EXPECT_EQ(snapshot.loadAverage15m, 0);
}

TEST(CPUTelemetryReader, ReadsAHybridTreeThroughTheLinuxBackend) {
    // The directory name carries the process id so parallel runs do not share it, and it is
    // cleared first in case an earlier run left it behind.
    const auto dir = std::filesystem::temp_directory_path() / ("vexo-cpu-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(test::fixturePath("linux-hybrid-laptop"), dir, std::filesystem::copy_options::recursive);
    auto host = std::make_shared<platform::LinuxHostStatistics>(platform::SysRoot(dir));
    CPUTelemetryReader reader(2, 4, host);
    reader.sample();
    {
        // Each processor: user +30, nice +10, system +20 (split over system/irq/softirq), idle +40.
        std::ofstream stat(dir / "proc/stat");
        stat << "cpu  1240 130 560 8320 100 20 30 0 0 0\n";
        const int base[8][7] = {{300, 10, 100, 1500, 20, 5, 5}, {200, 10, 100, 1600, 20, 5, 5},
                                {150, 10, 50, 1700, 20, 5, 5},  {150, 10, 50, 1700, 20, 5, 5},
                                {50, 5, 25, 375, 5, 0, 5},      {50, 5, 25, 375, 5, 0, 5},
                                {50, 0, 25, 375, 5, 0, 0},      {50, 0, 25, 375, 5, 0, 0}};
        for (int cpu = 0; cpu < 8; ++cpu) {
            const int* b = base[cpu];
            // Iowait +10 joins idle's +30 to make 40, and irq and softirq +5 each join system's
            // +10 to make 20.
            stat << "cpu" << cpu << ' ' << b[0] + 30 << ' ' << b[1] + 10 << ' ' << b[2] + 10 << ' ' << b[3] + 30 << ' '
                 << b[4] + 10 << ' ' << b[5] + 5 << ' ' << b[6] + 5 << " 0 0 0\n";
        }
        stat << "btime 1767225600\n";
    }
    const auto snapshot = reader.sample();
    // The tree is removed before any ASSERT, which could return early and leave it on disk.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(snapshot.perCore.size(), 8u);
    EXPECT_EQ(snapshot.perCore[0].cluster, CoreClusterKind::performance);
    EXPECT_EQ(snapshot.perCore[7].cluster, CoreClusterKind::efficiency);
    for (const auto& core : snapshot.perCore) {
        EXPECT_DOUBLE_EQ(core.userPercent, 40);
        EXPECT_DOUBLE_EQ(core.systemPercent, 20);
    }
    // Each core is 40 + 20 = 60 busy, so both cluster averages are 60. The cluster labels and the
    // 0.52 load average come from the copied fixture.
    EXPECT_DOUBLE_EQ(snapshot.performanceAveragePercent, 60);
    EXPECT_DOUBLE_EQ(snapshot.efficiencyAveragePercent, 60);
    // Host: user +240, nice +80, system +160, idle +320.
    EXPECT_DOUBLE_EQ(snapshot.userPercent, 30);
    EXPECT_DOUBLE_EQ(snapshot.nicePercent, 10);
    EXPECT_DOUBLE_EQ(snapshot.systemPercent, 20);
    EXPECT_DOUBLE_EQ(snapshot.idlePercent, 40);
    EXPECT_DOUBLE_EQ(snapshot.loadAverage1m, 0.52);
}

// Two samples are taken so the second has a baseline. Per-core entries must match the online
// processor count, and the four host shares must sum to 100.
TEST(CPUTelemetryReader, ReadsThisMachine) {
    const auto machine = LinuxMachine::facilities();
    CPUTelemetryReader reader(0, 0, machine.hostStatistics);
    reader.sample();
    const auto snapshot = reader.sample();
    EXPECT_EQ(static_cast<long>(snapshot.perCore.size()), ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_NEAR(snapshot.userPercent + snapshot.systemPercent + snapshot.idlePercent + snapshot.nicePercent, 100, 1e-6);
    EXPECT_GT(snapshot.uptimeSeconds, 0);
}

}  // namespace
}  // namespace vexo
