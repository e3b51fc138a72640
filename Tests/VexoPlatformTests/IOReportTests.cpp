/*
 * Checks the Linux readers that stand in for the registry and IOReport, against copies of the
 * cpufreq-hybrid fixture. Covered are residency-table parsing, the split of cpufreq policies into
 * efficiency and performance clusters, and power-manager tables encoded as eight-byte records.
 * Also covered are the channels built from cpufreq and RAPL powercap zones, and the deltas between
 * two samples. Several tests edit or delete fixture files between steps, so each expected value
 * traces back to the text the test writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/IORegistry/LinuxPowerManagerProperties.hpp"
#include "Platform/IOReport/LinuxIOReport.hpp"
#include "Platform/Support/CpufreqClusters.hpp"
#include "Support/FixtureCopy.hpp"

namespace vexo::platform {
namespace {

using vexo::FixtureCopy;

namespace fs = std::filesystem;

// Returns the data bytes under key, or an empty vector when the key is missing or holds no data. A
// missing table then fails the comparison instead of dereferencing null.
RegistryValue::Data dataAt(const RegistryValue::Dictionary& dictionary, const char* key) {
    const auto* value = RegistryValue::find(dictionary, key);
    const auto* data = value ? value->data() : nullptr;
    return data ? *data : RegistryValue::Data{};
}

// Linear search by name. Returns nullptr when no channel matches.
const IOReport::Channel* channelNamed(const IOReport::ChannelSet& set, const std::string& name) {
    for (const auto& channel : set) {
        if (channel.name == name) return &channel;
    }
    return nullptr;
}

TEST(CpufreqClusters, ParsesResidencies) {
    // Lines whose frequency or time fails to parse are dropped, so of the four lines only two rows
    // remain.
    const auto rows = CpufreqClusters::parseTimeInState("800000 100\nbogus\n2400000 x\n4700000 600\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::pair<std::uint32_t, std::int64_t>{4700000, 600}));
}

TEST(CpufreqClusters, SplitsHybridPoliciesByCoreType) {
    FixtureCopy tree("cpufreq-hybrid");
    // A boost clock that only `cpuinfo_max_freq` names still ends the performance table.
    tree.write("sys/devices/system/cpu/cpufreq/policy1/cpuinfo_max_freq", "5000000\n");
    const auto clusters = CpufreqClusters::read(tree.root());
    ASSERT_EQ(clusters.performance.policies.size(), 2u);
    ASSERT_EQ(clusters.efficiency.policies.size(), 2u);
    // The 5000000 from cpuinfo_max_freq is appended after the highest listed frequency, 4700000.
    EXPECT_EQ(clusters.performance.frequenciesKHz, (std::vector<std::uint32_t>{800000, 2400000, 4700000, 5000000}));
    EXPECT_EQ(clusters.efficiency.frequenciesKHz, (std::vector<std::uint32_t>{600000, 1800000, 3400000}));
    EXPECT_EQ(clusters.efficiency.policies[0].directory, "sys/devices/system/cpu/cpufreq/policy2");
}

TEST(CpufreqClusters, DeviceTreeNamesEfficiencyCoresOnAppleSilicon) {
    FixtureCopy tree("cpufreq-hybrid");
    // Removing cpu_atom and cpu_core leaves cpu0's device-tree compatible list as the only source
    // of core type.
    fs::remove_all(tree.root().path("sys/devices/cpu_atom"));
    fs::remove_all(tree.root().path("sys/devices/cpu_core"));
    fs::create_directories(tree.root().path("sys/devices/system/cpu/cpu0/of_node"));
    // The explicit length of 24 keeps the NUL between the two entries. The char-pointer
    // constructor would stop at that NUL.
    tree.write("sys/devices/system/cpu/cpu0/of_node/compatible", std::string("apple,icestorm\0apple,cpu", 24));
    const auto clusters = CpufreqClusters::read(tree.root());
    ASSERT_EQ(clusters.efficiency.policies.size(), 1u);
    EXPECT_EQ(clusters.efficiency.policies[0].directory, "sys/devices/system/cpu/cpufreq/policy0");
    // Only policy0 counts as efficiency; the other three fall to performance.
    EXPECT_EQ(clusters.performance.policies.size(), 3u);
}

TEST(PowerManagerProperties, TablesAreEightByteLittleEndianRecords) {
    // Each value takes eight bytes, low byte first. 600000 is 0x927C0, so it becomes C0 27 09 00
    // and four zeros. 0x01020304 becomes 04 03 02 01 and four zeros.
    const auto bytes = LinuxPowerManagerProperties::encodeTable({600000, 0x01020304});
    EXPECT_EQ(bytes, (RegistryValue::Data{0xC0, 0x27, 0x09, 0x00, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0}));

    const FixtureCopy tree("cpufreq-hybrid");
    const auto services = LinuxIORegistry(tree.root()).copyServicesNamed("pmgr");
    ASSERT_TRUE(services);
    ASSERT_EQ(services->size(), 1u);
    const auto& pmgr = *(*services)[0];
    // The -sram tables carry the fixture's cluster frequencies: states1 holds the efficiency table
    // and states5 the performance table.
    EXPECT_EQ(dataAt(pmgr, "voltage-states1-sram"),
              LinuxPowerManagerProperties::encodeTable({600000, 1800000, 3400000}));
    EXPECT_EQ(dataAt(pmgr, "voltage-states5-sram"),
              LinuxPowerManagerProperties::encodeTable({800000, 2400000, 4700000}));
    EXPECT_EQ(dataAt(pmgr, "voltage-states9"), LinuxPowerManagerProperties::encodeTable({300, 1500}));
    // With no sysfs tree the lookup still succeeds, but it finds no pmgr service.
    EXPECT_TRUE(LinuxIORegistry(SysRoot("/nonexistent-root-for-tests")).copyServicesNamed("pmgr")->empty());
}

TEST(LinuxIOReport, ChannelsFromCpufreqAndReadableRaplZones) {
    const FixtureCopy tree("cpufreq-hybrid");
    LinuxIOReport report(tree.root());
    ASSERT_TRUE(report.open());

    const auto cpu = report.copyChannelsInGroup("CPU Stats", "CPU Complex Performance States");
    ASSERT_TRUE(cpu);
    // Two efficiency and two performance policies give ECPU0, ECPU1, PCPU0 and PCPU1.
    ASSERT_EQ(cpu->size(), 4u);
    const auto* e0 = channelNamed(*cpu, "ECPU0");
    ASSERT_NE(e0, nullptr);
    EXPECT_EQ(e0->format, IOReport::kFormatState);
    ASSERT_EQ(e0->states.size(), 3u);
    // State tags are the cluster frequencies in kHz, highest last.
    EXPECT_EQ(e0->states[2].tag, 3400000);
    EXPECT_NE(channelNamed(*cpu, "PCPU1"), nullptr);

    const auto energy = report.copyChannelsInGroup("Energy Model", std::nullopt);
    ASSERT_TRUE(energy);
    std::vector<std::string> names;
    for (const auto& channel : *energy) names.push_back(channel.name);
    // The package has a "core" zone, which stands for the CPU; psys is not a component.
    EXPECT_EQ(names, (std::vector<std::string>{"CPU Energy", "GPU Energy", "DRAM"}));
    EXPECT_EQ((*energy)[0].unit, "uJ");
    // The DRAM channel carries its zone's wrap range, which the delta test below needs to bridge a
    // counter wrap.
    EXPECT_EQ((*energy)[2].wrapRange, 65532610987);

    // This tree has no GPU performance source, so the group yields nothing.
    EXPECT_FALSE(report.copyChannelsInGroup("GPU Stats", "GPU Performance States"));
}

TEST(LinuxIOReport, PackageStandsForTheCPUWithoutACoreZone) {
    FixtureCopy tree("cpufreq-hybrid");
    // Without the core zone, the package zone's own counter becomes CPU Energy.
    fs::remove_all(tree.root().path("sys/class/powercap/intel-rapl:0:0"));
    LinuxIOReport report(tree.root());
    const auto energy = report.copyChannelsInGroup("Energy Model", std::nullopt);
    ASSERT_TRUE(energy);
    ASSERT_FALSE(energy->empty());
    EXPECT_EQ((*energy)[0].name, "CPU Energy");
    EXPECT_EQ((*energy)[0].source, "sys/class/powercap/intel-rapl:0/energy_uj");
}

TEST(LinuxIOReport, SamplesAndDeltasFollowTheFiles) {
    FixtureCopy tree("cpufreq-hybrid");
    LinuxIOReport report(tree.root());
    // Energy channels come first and the CPU channels follow, which fixes the reading indices
    // checked below.
    auto channels = *report.copyChannelsInGroup("Energy Model", std::nullopt);
    IOReport::mergeChannels(channels, *report.copyChannelsInGroup("CPU Stats", "CPU Complex Performance States"));
    const auto subscribed = report.createSubscription(channels);
    ASSERT_TRUE(subscribed);
    const auto first = report.createSamples(*subscribed);
    ASSERT_TRUE(first);

    // Between the samples the core counter rises, the DRAM counter drops below its first value and
    // policy0's table grows. The uncore counter file also disappears.
    tree.write("sys/class/powercap/intel-rapl:0:0/energy_uj", "8000000\n");
    tree.write("sys/class/powercap/intel-rapl:0:2/energy_uj", "389013\n");  // wrapped
    tree.write("sys/devices/system/cpu/cpufreq/policy0/stats/time_in_state", "800000 100\n2400000 400\n4700000 900\n");
    fs::remove(tree.root().path("sys/class/powercap/intel-rapl:0:1/energy_uj"));
    const auto second = report.createSamples(*subscribed);
    ASSERT_TRUE(second);

    const auto delta = IOReport::createSamplesDelta(*subscribed, *first, *second);
    ASSERT_TRUE(delta);
    // One reading per subscribed channel, in subscription order.
    ASSERT_EQ(delta->readings.size(), subscribed->size());
    EXPECT_EQ(delta->readings[0].value, 7500000);  // core
    EXPECT_FALSE(delta->readings[1].present);      // uncore vanished
    EXPECT_EQ(delta->readings[2].value, 1000000);  // dram, across the wrap
    const auto& p0 = delta->readings[5];           // ECPU0, ECPU1, then PCPU0
    EXPECT_EQ((*subscribed)[5].name, "PCPU0");
    // Each residency is the new time minus the old, so the new table 100, 400, 900 gives 0, 100,
    // 300 only if the fixture held 100, 300, 600 before.
    EXPECT_EQ(p0.residencies, (std::vector<std::int64_t>{0, 100, 300}));
}

TEST(IOReportDelta, RejectsForeignSamplesAndNeverGoesNegative) {
    // Two bare channels, one simple counter and one state channel, built by hand to test the delta
    // arithmetic alone.
    IOReport::ChannelSet channels(2);
    channels[0].format = IOReport::kFormatSimple;
    channels[1].format = IOReport::kFormatState;
    IOReport::Sample a{{{true, 50, {}}, {true, 0, {10, 20}}}};
    IOReport::Sample b{{{true, 40, {}}, {true, 0, {5, 30}}}};
    const auto delta = IOReport::createSamplesDelta(channels, a, b);
    ASSERT_TRUE(delta);
    EXPECT_EQ(delta->readings[0].value, -10);  // a counter reset without a wrap range is not a wrap
    // Residency deltas are clamped at zero: 5 - 10 gives 0, while 30 - 20 gives 10.
    EXPECT_EQ(delta->readings[1].residencies, (std::vector<std::int64_t>{0, 10}));
    IOReport::Sample shorter{{{true, 1, {}}}};
    // A sample with fewer readings than there are channels yields no delta.
    EXPECT_FALSE(IOReport::createSamplesDelta(channels, a, shorter));
}

TEST(LinuxIOReport, NothingToReportOnAMachineWithoutSources) {
    LinuxIOReport report(SysRoot("/nonexistent-root-for-tests"));
    // open fails when the root holds none of the sources.
    EXPECT_FALSE(report.open());
}

}  // namespace
}  // namespace vexo::platform
