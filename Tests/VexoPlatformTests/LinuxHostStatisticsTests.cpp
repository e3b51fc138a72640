/*
 * Checks LinuxHostStatistics, which reads per-processor tick counters and load averages under a
 * root folder and sorts processors into efficiency and performance clusters. Tests run against
 * fixture roots, a missing root and this machine's own files. The static parse is also fed
 * hand-written text for edge cases.
 */
#include <gtest/gtest.h>

#include "Platform/HostStatistics/LinuxHostStatistics.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

TEST(LinuxHostStatistics, FoldsKernelStatesIntoFourHostStates) {
    using Cluster = CPUClusterTopology::Cluster;
    LinuxHostStatistics stats(test::fixtureRoot("linux-hybrid-laptop"));
    const auto reading = stats.readProcessorLoad();
    ASSERT_TRUE(reading.host);
    // user, nice; system + irq + softirq; idle + iowait.
    EXPECT_EQ(*reading.host, (HostStatistics::LoadTicks{1000, 450, 8100, 50}));
    ASSERT_TRUE(reading.processors);
    ASSERT_EQ(reading.processors->size(), 8u);
    EXPECT_EQ((*reading.processors)[0].ticks, (HostStatistics::LoadTicks{300, 110, 1520, 10}));
    // On this fixture processors 0 and 3 are performance cores, while 4 and 7 are efficiency
    // cores.
    EXPECT_EQ((*reading.processors)[0].cluster, Cluster::performance);
    EXPECT_EQ((*reading.processors)[3].cluster, Cluster::performance);
    EXPECT_EQ((*reading.processors)[4].cluster, Cluster::efficiency);
    EXPECT_EQ((*reading.processors)[7].cluster, Cluster::efficiency);
}

TEST(LinuxHostStatistics, NamesAppleSiliconClustersFromTheDeviceTree) {
    using Cluster = CPUClusterTopology::Cluster;
    // This fixture names its clusters through the device tree, with an efficiency core at
    // processor 0.
    LinuxHostStatistics stats(test::fixtureRoot("linux-asahi"));
    const auto reading = stats.readProcessorLoad();
    ASSERT_TRUE(reading.processors);
    ASSERT_EQ(reading.processors->size(), 8u);
    EXPECT_EQ((*reading.processors)[0].cluster, Cluster::efficiency);
    EXPECT_EQ((*reading.processors)[4].cluster, Cluster::performance);
}

TEST(LinuxHostStatistics, ParsesEdgeForms) {
    using Cluster = CPUClusterTopology::Cluster;
    const std::vector<Cluster> clusters{Cluster::efficiency, Cluster::efficiency, Cluster::performance};
    // An offline processor is missing from the list: clusters follow the processor number, the
    // list keeps kernel order. Kernels that stop after four states still parse.
    auto reading = LinuxHostStatistics::parse("cpu  4 3 2 1\ncpu0 1 1 1 1\ncpu2 3 2 1 0\nintr 5\n", clusters);
    ASSERT_TRUE(reading.host);
    EXPECT_EQ(*reading.host, (HostStatistics::LoadTicks{4, 2, 1, 3}));
    ASSERT_TRUE(reading.processors);
    ASSERT_EQ(reading.processors->size(), 2u);
    EXPECT_EQ((*reading.processors)[1].cluster, Cluster::performance);
    EXPECT_EQ((*reading.processors)[1].ticks.user, 3u);

    // A damaged processor line fails the per-processor list only.
    reading = LinuxHostStatistics::parse("cpu  4 3 2 1\ncpu0 1 1\n", {});
    EXPECT_TRUE(reading.host);
    EXPECT_FALSE(reading.processors);

    // Without a cpu line there is no host reading and no processor list.
    reading = LinuxHostStatistics::parse("intr 5\n", {});
    EXPECT_FALSE(reading.host);
    EXPECT_FALSE(reading.processors);

    // Counters near the top of the 64-bit range are taken as they are.
    reading = LinuxHostStatistics::parse("cpu  18446744073709551615 0 0 0\n", {});
    ASSERT_TRUE(reading.host);
    EXPECT_EQ(reading.host->user, 18446744073709551615u);
}

TEST(LinuxHostStatistics, MissingSourcesFail) {
    LinuxHostStatistics stats(test::fixtureRoot("does-not-exist"));
    const auto reading = stats.readProcessorLoad();
    EXPECT_FALSE(reading.host);
    EXPECT_FALSE(reading.processors);
    double values[3] = {7, 7, 7};
    // loadAverage returns -1 on a missing source and leaves the caller's array untouched.
    EXPECT_EQ(stats.loadAverage(values, 3), -1);
    EXPECT_EQ(values[0], 7);
}

TEST(LinuxHostStatistics, ReadsLoadAverages) {
    LinuxHostStatistics stats(test::fixtureRoot("linux-hybrid-laptop"));
    double values[3] = {0, 0, 0};
    EXPECT_EQ(stats.loadAverage(values, 3), 3);
    EXPECT_DOUBLE_EQ(values[0], 0.52);
    EXPECT_DOUBLE_EQ(values[1], 0.41);
    EXPECT_DOUBLE_EQ(values[2], 0.30);
    double two[2] = {0, 0};
    // Asking for two values fills two and returns 2.
    EXPECT_EQ(stats.loadAverage(two, 2), 2);
    EXPECT_DOUBLE_EQ(two[1], 0.41);
}

TEST(LinuxHostStatistics, ReadsThisMachine) {
    // Default construction reads this machine's own files, so the checks can set only lower
    // bounds.
    LinuxHostStatistics stats;
    const auto reading = stats.readProcessorLoad();
    ASSERT_TRUE(reading.host);
    ASSERT_TRUE(reading.processors);
    EXPECT_GE(reading.processors->size(), 1u);
    double values[3] = {-1, -1, -1};
    EXPECT_EQ(stats.loadAverage(values, 3), 3);
    EXPECT_GE(values[0], 0);
}

}  // namespace
}  // namespace vexo::platform
