/*
 * Tests the CPU topology helpers: parsing the kernel's CPU-list syntax, mapping device-tree
 * compatible strings to core clusters, and reading per-CPU cluster kinds from fixture sysfs trees.
 * read returns one cluster per CPU in CPU order. It returns an empty list when a tree carries no
 * cluster information.
 */
#include <gtest/gtest.h>

#include "Platform/Support/CPUClusterTopology.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

TEST(CPUClusterTopology, ParsesKernelCPULists) {
    struct Case {
        const char* text;
        std::vector<int> cpus;
    };
    // Ranges expand inclusively, and a trailing newline is accepted. Any malformed piece gives an
    // empty list rather than a partial one: a reversed or open range, a non-number, an empty
    // element, or an oversized range.
    const std::vector<Case> cases{
        {"0-3,8,10-11\n", {0, 1, 2, 3, 8, 10, 11}},
        {"5", {5}},
        {"", {}},
        {"3-1", {}},
        {"0-", {}},
        {"a", {}},
        {"0,,2", {}},
        {"0-99999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CPUClusterTopology::parseCPUList(c.text), c.cpus) << c.text;
}

TEST(CPUClusterTopology, NamesCoreTypesFromDeviceTree) {
    using Cluster = CPUClusterTopology::Cluster;
    using namespace std::string_view_literals;
    // The sv literal keeps the embedded NULs, so the whole multi-entry property is passed in. A
    // bare single string is classified as well.
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,icestorm\0apple,cpu\0"sv), Cluster::efficiency);
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,blizzard"), Cluster::efficiency);
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,sawtooth"), Cluster::efficiency);
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,firestorm"), Cluster::performance);
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,avalanche"), Cluster::performance);
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("apple,everest"), Cluster::performance);
    // A compatible string outside the known names gives unknown rather than a cluster.
    EXPECT_EQ(CPUClusterTopology::clusterOfCompatible("arm,cortex-a76"), Cluster::unknown);
}

TEST(CPUClusterTopology, ReadsHybridAndAppleSiliconTrees) {
    using Cluster = CPUClusterTopology::Cluster;
    const std::vector<Cluster> hybrid{Cluster::performance, Cluster::performance, Cluster::performance,
                                      Cluster::performance, Cluster::efficiency,  Cluster::efficiency,
                                      Cluster::efficiency,  Cluster::efficiency};
    EXPECT_EQ(CPUClusterTopology::read(test::fixtureRoot("linux-hybrid-laptop")), hybrid);

    const std::vector<Cluster> asahi{Cluster::efficiency,  Cluster::efficiency,  Cluster::efficiency,
                                     Cluster::efficiency,  Cluster::performance, Cluster::performance,
                                     Cluster::performance, Cluster::performance};
    EXPECT_EQ(CPUClusterTopology::read(test::fixtureRoot("linux-asahi")), asahi);

    // A tree without cluster data gives an empty list, not a list of unknowns.
    EXPECT_TRUE(CPUClusterTopology::read(test::fixtureRoot("linux-processes")).empty());
}

}  // namespace
}  // namespace vexo::platform
