/*
 * Drives AppleSiliconIOReportReader through scripted fakes of the report source and the
 * power-manager registry, and through one copied Linux sysfs tree, then checks the clock and power
 * snapshots it returns. SiliconRig fills the fake's channel groups and pmgr frequency tables. Each
 * script call queues one sample, whose readings must follow the subscription order: energy
 * channels, then CPU state channels, then GPU state channels. Once the reader is set up, each
 * sample call takes the next queued sample. The first call only sets a baseline and reports
 * maxima; later calls turn counter and residency increases over the elapsed time into watts and
 * weighted MHz.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/IORegistry/FakeIORegistry.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/IORegistry/LinuxPowerManagerProperties.hpp"
#include "Platform/IOReport/FakeIOReport.hpp"
#include "Platform/IOReport/LinuxIOReport.hpp"
#include "Support/FixtureCopy.hpp"
#include "VexoKesraCore/Readers/AppleSiliconIOReportReader.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::FakeIORegistry;
using platform::FakeIOReport;
using platform::IOReport;
using platform::RegistryValue;

// Builds a state-format channel whose states all start at zero. Later residency readings are
// matched to these states by position, so a reading needs one count per state.
IOReport::Channel stateChannel(const char* group, const char* name, std::vector<std::string> states) {
    IOReport::Channel channel;
    channel.group = group;
    channel.name = name;
    channel.format = IOReport::kFormatState;
    for (auto& state : states) channel.states.push_back({std::move(state), 0});
    return channel;
}

// Builds a simple counter channel in the Energy Model group. The unit string is what the reader
// scales by, so tests pass padded or unknown units here.
IOReport::Channel energyChannel(const char* name, const char* unit = "nJ") {
    IOReport::Channel channel;
    channel.group = "Energy Model";
    channel.name = name;
    channel.unit = unit;
    channel.format = IOReport::kFormatSimple;
    return channel;
}

// A cumulative counter. The reader works on the rise between consecutive samples, not on the raw
// value.
IOReport::Reading counter(std::int64_t value) {
    return IOReport::Reading{true, value, {}};
}
// Cumulative per-state time counts, one for each state of the matching channel and in the same
// order.
IOReport::Reading residencies(std::vector<std::int64_t> values) {
    return IOReport::Reading{true, 0, std::move(values)};
}

// Encodes clock values in the byte form that parseFreqStates reads back; the tests show entries in
// Hz, kHz or MHz.
RegistryValue::Data table(std::vector<std::uint32_t> frequencies) {
    return platform::LinuxPowerManagerProperties::encodeTable(frequencies);
}

/// A reader over a scripted report source whose subscription is `energy` then `cpu` then `gpu`.
struct SiliconRig {
    // The reader member is built from these two pointers, so it must stay declared after them. The
    // constructor fills the groups after the reader exists, which works because setup waits for
    // the first sample call.
    std::shared_ptr<FakeIOReport> report = std::make_shared<FakeIOReport>();
    std::shared_ptr<FakeIORegistry> registry = std::make_shared<FakeIORegistry>();
    AppleSiliconIOReportReader reader{report, registry};

    // Empty cpu or gpu sets leave their groups out entirely. The pmgr tables give the E-core
    // maximum 2064 (voltage-states1-sram), the P-core maximum 3204 (voltage-states5-sram) and the
    // GPU maximum 1398 (voltage-states9).
    SiliconRig(IOReport::ChannelSet energy, IOReport::ChannelSet cpu = {}, IOReport::ChannelSet gpu = {}) {
        report->groups[{"Energy Model", ""}] = std::move(energy);
        if (!cpu.empty()) report->groups[{"CPU Stats", "CPU Complex Performance States"}] = std::move(cpu);
        if (!gpu.empty()) report->groups[{"GPU Stats", "GPU Performance States"}] = std::move(gpu);
        registry->setServicesNamed(
            "pmgr", {RegistryValue::Dictionary{{"voltage-states1-sram", table({600, 972, 1332, 1704, 2064})},
                                               {"voltage-states5-sram", table({702, 1260, 2424, 3204})},
                                               {"voltage-states9", table({338, 720, 1398})}}});
    }
    // Queues one sample; its readings must line up one-to-one with the subscribed channels, in
    // energy, CPU, GPU order.
    void script(std::vector<IOReport::Reading> readings) {
        report->samples.push_back(IOReport::Sample{std::move(readings)});
    }
};

// What a call that measures nothing returns: available, with the table maxima, and every measured
// field empty.
void expectMaximaOnly(const SiliconClockPowerSnapshot& s) {
    EXPECT_TRUE(s.isAvailable);
    EXPECT_EQ(s.pCoreMaxMHz, 3204);
    EXPECT_EQ(s.eCoreMaxMHz, 2064);
    EXPECT_EQ(s.gpuMaxMHz, 1398);
    EXPECT_FALSE(s.pCoreMHz || s.eCoreMHz || s.gpuMHz || s.cpuWatts || s.gpuWatts || s.aneWatts || s.dramWatts);
}

TEST(AppleSiliconIOReportReader, FirstCallGivesMaximaThenIntervalsAreMeasured) {
    SiliconRig rig({energyChannel("CPU Energy"), energyChannel("GPU Energy")},
                   {stateChannel("CPU Stats", "PCPU", {"IDLE", "V0", "V1", "V2", "V3"})},
                   {stateChannel("GPU Stats", "GPUPH", {"OFF", "P1", "P2", "P3"})});
    // The baseline sample; the first call reads it and measures nothing.
    rig.script({counter(0), counter(0), residencies({0, 0, 0, 0, 0}), residencies({0, 0, 0, 0})});
    rig.script(
        {counter(1'500'000'000), counter(500'000'000), residencies({900, 0, 0, 50, 50}), residencies({100, 0, 10, 0})});
    // Exactly 0.04 s later: too short to measure, but the baseline moves.
    rig.script(
        {counter(1'600'000'000), counter(600'000'000), residencies({900, 0, 0, 60, 60}), residencies({100, 0, 20, 0})});
    // Measured against the third sample: the CPU counter rises by 3,000,000,000 nJ and the GPU
    // counter by 1,000,000,000 nJ. V2's count falls by 60, and the expected 3204 shows that a
    // falling count adds nothing. The GPU rises only in P3.
    rig.script({counter(4'600'000'000), counter(1'600'000'000), residencies({900, 0, 0, 0, 160}),
                residencies({100, 0, 20, 5})});

    expectMaximaOnly(rig.reader.sample(testing::kReaderStart));
    const auto second = rig.reader.sample(testing::readerMilliseconds(1000));
    EXPECT_TRUE(second.isAvailable);
    EXPECT_DOUBLE_EQ(*second.cpuWatts, 1.5);
    EXPECT_DOUBLE_EQ(*second.gpuWatts, 0.5);
    // PCPU's IDLE takes no table entry, so V0..V3 line up with 702, 1260, 2424 and 3204. V2 and V3
    // at 50 each average to 2814. GPUPH's P2 is the second GPU entry, 720.
    EXPECT_DOUBLE_EQ(*second.pCoreMHz, (2424.0 * 50 + 3204.0 * 50) / 100);
    EXPECT_DOUBLE_EQ(*second.gpuMHz, 720);
    EXPECT_FALSE(second.eCoreMHz);
    EXPECT_FALSE(second.aneWatts);
    EXPECT_EQ(second.pCoreMaxMHz, 3204);

    expectMaximaOnly(rig.reader.sample(testing::readerMilliseconds(1040)));
    const auto fourth = rig.reader.sample(testing::readerMilliseconds(2040));
    EXPECT_DOUBLE_EQ(*fourth.cpuWatts, 3.0);  // 3 J over the 1 s since the previous call
    EXPECT_DOUBLE_EQ(*fourth.gpuWatts, 1.0);
    EXPECT_DOUBLE_EQ(*fourth.pCoreMHz, 3204);
    EXPECT_DOUBLE_EQ(*fourth.gpuMHz, 1398);
}

TEST(AppleSiliconIOReportReader, ClusterClocksTakeTheBusiestChannel) {
    // ECPU000 and ECPU010 both feed eCoreMHz, and the two PCPU channels feed pCoreMHz. XCPU and
    // the Other-group PCPU9 are also in the subscription, each with a single state.
    SiliconRig rig({}, {stateChannel("CPU Stats", "ECPU000", {"OFF", "IDLE", "A", "B", "C", "D", "E"}),
                        stateChannel("CPU Stats", "ECPU010", {"DOWN", "IDLE", "A", "B", "C", "D", "E"}),
                        stateChannel("CPU Stats", "PCPU000", {"IDLE", "A", "B", "C", "D"}),
                        stateChannel("CPU Stats", "PCPU100", {"IDLE", "A", "B", "C", "D"}),
                        stateChannel("CPU Stats", "XCPU", {"A"}), stateChannel("Other", "PCPU9", {"A"})});
    // A zero baseline, one reading per channel in declaration order.
    const std::vector<IOReport::Reading> zero{residencies({0, 0, 0, 0, 0, 0, 0}),
                                              residencies({0, 0, 0, 0, 0, 0, 0}),
                                              residencies({0, 0, 0, 0, 0}),
                                              residencies({0, 0, 0, 0, 0}),
                                              residencies({0}),
                                              residencies({0})};
    rig.script(zero);
    // (1332 × 1 + 2064 × 3) / 4 = 1881; the second efficiency channel spent the interval idle.
    rig.script({residencies({5, 5, 0, 0, 1, 0, 3}), residencies({10, 90, 0, 0, 0, 0, 0}), residencies({0, 0, 1, 0, 0}),
                residencies({0, 0, 0, 0, 1}), residencies({9}), residencies({9})});
    rig.reader.sample(testing::kReaderStart);
    const auto s = rig.reader.sample(testing::readerMilliseconds(500));
    EXPECT_DOUBLE_EQ(*s.eCoreMHz, 1881);
    EXPECT_DOUBLE_EQ(*s.pCoreMHz, 3204);  // 1260 and 3204: the larger
    EXPECT_FALSE(s.cpuWatts);
}

TEST(AppleSiliconIOReportReader, WeightedFrequencyRules) {
    const std::vector<double> t{600, 972, 1332, 1704, 2064};
    const auto channel = stateChannel("CPU Stats", "ECPU", {"OFF", "IDLE", "S1", "S2", "S3", "S4", "S5"});
    // OFF and IDLE take no table entry, so S1..S5 line up with 600..2064. Their 7 units each of
    // idle time are left out of the average.
    EXPECT_DOUBLE_EQ(*AppleSiliconIOReportReader::weightedFrequency(channel, residencies({7, 7, 0, 0, 1, 0, 3}), t),
                     1881);
    // Idle the whole interval: the lowest clock, not an absent value.
    EXPECT_DOUBLE_EQ(*AppleSiliconIOReportReader::weightedFrequency(channel, residencies({7, 7, 0, 0, 0, 0, 0}), t),
                     600);
    // An empty table gives no value, even where the lowest clock would otherwise be reported.
    EXPECT_FALSE(AppleSiliconIOReportReader::weightedFrequency(channel, residencies({7, 7, 0, 0, 0, 0, 0}), {}));
    // A channel with no states gives no value.
    EXPECT_FALSE(
        AppleSiliconIOReportReader::weightedFrequency(stateChannel("CPU Stats", "ECPU", {}), residencies({}), t));
    // Active states beyond the table count for nothing.
    const auto longer = stateChannel("CPU Stats", "ECPU", {"A", "B", "C"});
    // A maps to 600 with no time and B to 972 with 2. C's 100 units lie past the two-entry table,
    // so the result is 972.
    EXPECT_DOUBLE_EQ(*AppleSiliconIOReportReader::weightedFrequency(longer, residencies({0, 2, 100}), {600, 972}), 972);
}

TEST(AppleSiliconIOReportReader, EnergyChannelsAreSummedFilteredAndConverted) {
    SiliconRig rig({energyChannel("ANE0"), energyChannel("ANE1"), energyChannel("GPU Energy"), energyChannel("GPU"),
                    energyChannel("DRAM0", " uJ \n"), energyChannel("CPU Energy", "mJ"), energyChannel("EACC_CPU"),
                    energyChannel("CPU Energy", "J"), energyChannel("CPU Energy", "furlongs")});
    rig.script(std::vector<IOReport::Reading>(9, counter(0)));
    // Over 0.5 s: ANE0's 1 J gives 2 W and ANE1's 0.5 J gives 1 W. "GPU Energy" would give 300 W
    // and "GPU" gives 299.9 W. DRAM0 is read in µJ once its unit is trimmed. EACC_CPU's 5 J would
    // be 10 W, yet cpuWatts stays empty, so that channel is not counted as CPU. A field with no
    // counted channel is empty, not zero.
    rig.script({counter(1'000'000'000), counter(500'000'000), counter(150'000'000'000), counter(149'950'000'000),
                counter(2'000'000), counter(0), counter(5'000'000'000), counter(150), counter(-4)});
    rig.reader.sample(testing::kReaderStart);
    const auto s = rig.reader.sample(testing::readerMilliseconds(500));
    EXPECT_DOUBLE_EQ(*s.aneWatts, 3.0);    // 2 W + 1 W
    EXPECT_DOUBLE_EQ(*s.gpuWatts, 299.9);  // the 300 W channel is dropped, the 299.9 W one counts
    EXPECT_DOUBLE_EQ(*s.dramWatts, 4.0);   // 2,000,000 µJ over 0.5 s
    EXPECT_FALSE(s.cpuWatts);              // 0 and −4 are below 1; 150 J in 0.5 s is 300 W
}

TEST(AppleSiliconIOReportReader, ConvertsUnitsAndDecodesFrequencyTables) {
    // Units are matched after trimming whitespace; nJ, µJ, mJ and J scale by 1e-9, 1e-6, 1e-3 and
    // 1.
    EXPECT_DOUBLE_EQ(AppleSiliconIOReportReader::convertToJoules(1'500'000'000, "nJ"), 1.5);
    EXPECT_DOUBLE_EQ(AppleSiliconIOReportReader::convertToJoules(2'000'000, "\u00B5J"), 2);
    EXPECT_DOUBLE_EQ(AppleSiliconIOReportReader::convertToJoules(2'000, "\tmJ\n"), 2);
    EXPECT_DOUBLE_EQ(AppleSiliconIOReportReader::convertToJoules(2, "J"), 2);
    // A unit it does not know, here kWh, is scaled like µJ: 2,000,000 gives 2.
    EXPECT_DOUBLE_EQ(AppleSiliconIOReportReader::convertToJoules(2'000'000, "kWh"), 2);

    using V = std::vector<double>;
    // Encodes the raw values with table and decodes them again.
    const auto parse = [](std::vector<std::uint32_t> raw) {
        const auto bytes = table(std::move(raw));
        return AppleSiliconIOReportReader::parseFreqStates(&bytes);
    };
    EXPECT_EQ(parse({600'000'000, 2'064'000'000}), (V{600, 2064}));  // hertz
    EXPECT_EQ(parse({600'000, 3'228'000}), (V{600, 3228}));          // kilohertz
    EXPECT_EQ(parse({24, 0, 702, 3204}), (V{702, 3204}));            // megahertz; 24 MHz and 0 dropped
    EXPECT_EQ(parse({24'000, 9'000'000}), (V{}));                    // 24 MHz and 9 GHz are out of range
    EXPECT_EQ(parse({}), (V{}));
    // Four stray bytes after a one-entry table add no clock.
    RegistryValue::Data twelve = table({1398});
    twelve.insert(twelve.end(), {1, 2, 3, 4});
    EXPECT_EQ(AppleSiliconIOReportReader::parseFreqStates(&twelve), (V{1398}));
    // Seven 0xFF bytes decode to nothing, and so does a null pointer.
    const RegistryValue::Data seven(7, 0xFF);
    EXPECT_TRUE(AppleSiliconIOReportReader::parseFreqStates(&seven).empty());
    EXPECT_TRUE(AppleSiliconIOReportReader::parseFreqStates(nullptr).empty());
}

// Four pmgr services: one with no properties, one whose voltage-states5-sram is a string, then two
// with byte tables. Each table is found on its own. GPU 1296 and P-core 3500 come from the third
// service, and E-core 900 from the fourth, the only one with voltage-states1-sram. The GPU table
// here sits under voltage-states9-sram.
TEST(AppleSiliconIOReportReader, TablesComeFromTheFirstPowerManagerThatHasThem) {
    auto report = std::make_shared<FakeIOReport>();
    // An empty energy group and one empty sample are given, and the first call still reports the
    // maxima.
    report->groups[{"Energy Model", ""}] = {};
    report->samples.push_back(IOReport::Sample{});
    auto registry = std::make_shared<FakeIORegistry>();
    registry->setServicesNamed("pmgr", {std::nullopt, RegistryValue::Dictionary{{"voltage-states5-sram", "not bytes"}},
                                        RegistryValue::Dictionary{{"voltage-states9-sram", table({444, 1296})},
                                                                  {"voltage-states5-sram", table({1000, 3500})}},
                                        RegistryValue::Dictionary{{"voltage-states1-sram", table({900})},
                                                                  {"voltage-states5-sram", table({1})}}});
    AppleSiliconIOReportReader reader(report, registry);
    const auto s = reader.sample(testing::kReaderStart);
    EXPECT_EQ(s.gpuMaxMHz, 1296);
    EXPECT_EQ(s.pCoreMaxMHz, 3500);
    EXPECT_EQ(s.eCoreMaxMHz, 900);
}

// Setup is tried once. After it fails, later calls return the default, unavailable snapshot
// without reopening, without querying pmgr again and without sampling.
TEST(AppleSiliconIOReportReader, UnavailableForGoodWhenSetUpFails) {
    const auto unavailable = SiliconClockPowerSnapshot{};
    {
        SiliconRig rig({});
        rig.report->opens = false;
        // This queued empty sample is never taken, as sampleCalls staying 0 shows.
        rig.script({});
        EXPECT_EQ(rig.reader.sample(testing::kReaderStart), unavailable);
        rig.report->opens = true;
        EXPECT_EQ(rig.reader.sample(testing::readerMilliseconds(1000)), unavailable);
        EXPECT_EQ(rig.report->openCalls, 1);
        EXPECT_EQ(rig.registry->queryCount("pmgr"), 1);
        EXPECT_EQ(rig.report->sampleCalls, 0);
    }
    {
        SiliconRig rig({});
        // With every group gone, including the energy one, setup fails.
        rig.report->groups.clear();  // no energy group
        rig.script({});
        EXPECT_EQ(rig.reader.sample(testing::kReaderStart), unavailable);
    }
    {
        SiliconRig rig({});
        // A refused subscription also fails setup.
        rig.report->refusesSubscription = true;
        rig.script({});
        EXPECT_EQ(rig.reader.sample(testing::kReaderStart), unavailable);
    }
}

TEST(AppleSiliconIOReportReader, AFailedSampleKeepsTheBaseline) {
    SiliconRig rig({energyChannel("CPU Energy")});
    rig.script({counter(0)});
    // A null sample is a failed read. That call returns the default snapshot, without even the
    // maxima, and the baseline stays on the first sample.
    rig.report->samples.push_back(std::nullopt);
    rig.script({counter(2'000'000'000)});
    rig.script({counter(2'500'000'000)});
    expectMaximaOnly(rig.reader.sample(testing::kReaderStart));
    EXPECT_EQ(rig.reader.sample(testing::readerMilliseconds(1000)), SiliconClockPowerSnapshot{});
    EXPECT_DOUBLE_EQ(*rig.reader.sample(testing::readerMilliseconds(2000)).cpuWatts, 1.0);  // 2 J over 2 s
    // A clock that went backwards measures nothing, and the baseline still moves.
    expectMaximaOnly(rig.reader.sample(testing::readerMilliseconds(1500)));
}

// Runs the reader over a copied sysfs tree. cpufreq policies give the cluster clocks, powercap
// intel-rapl counters give the energy, and DRM gives only a GPU maximum.
TEST(AppleSiliconIOReportReader, HybridLaptopFromCpufreqRaplAndDRM) {
    const FixtureCopy tree("cpufreq-hybrid");
    AppleSiliconIOReportReader reader(std::make_shared<platform::LinuxIOReport>(tree.root()),
                                      std::make_shared<platform::LinuxIORegistry>(tree.root()));
    const auto first = reader.sample(testing::kReaderStart);
    EXPECT_TRUE(first.isAvailable);
    EXPECT_EQ(first.pCoreMaxMHz, 4700);
    EXPECT_EQ(first.eCoreMaxMHz, 3400);
    EXPECT_EQ(first.gpuMaxMHz, 1500);
    EXPECT_FALSE(first.pCoreMHz || first.cpuWatts);

    const std::string cpufreq = "sys/devices/system/cpu/cpufreq/";
    // Each time_in_state line is a kHz clock and a cumulative time. The expected clocks are
    // averages of the rises over the tree's own first counts.
    tree.write(cpufreq + "policy0/stats/time_in_state", "800000 100\n2400000 400\n4700000 900\n");
    tree.write(cpufreq + "policy1/stats/time_in_state", "800000 1100\n2400000 0\n4700000 0\n");
    tree.write(cpufreq + "policy2/stats/time_in_state", "600000 150\n1800000 150\n3400000 0\n");
    // energy_uj counts microjoules, so a rise of 7,500,000 over the 1 s interval reads as 7.5 W.
    tree.write("sys/class/powercap/intel-rapl:0:0/energy_uj", "8000000\n");
    tree.write("sys/class/powercap/intel-rapl:0:1/energy_uj", "1300000\n");
    tree.write("sys/class/powercap/intel-rapl:0:2/energy_uj", "389013\n");  // wrapped past its range
    const auto second = reader.sample(testing::readerMilliseconds(1000));
    EXPECT_DOUBLE_EQ(*second.pCoreMHz, (2400.0 * 100 + 4700.0 * 300) / 400);
    EXPECT_DOUBLE_EQ(*second.eCoreMHz, 1200);
    EXPECT_FALSE(second.gpuMHz);  // DRM gives no clock residency
    EXPECT_DOUBLE_EQ(*second.cpuWatts, 7.5);
    EXPECT_DOUBLE_EQ(*second.gpuWatts, 1.2);
    EXPECT_DOUBLE_EQ(*second.dramWatts, 1.0);
    EXPECT_FALSE(second.aneWatts);
}

// With no readable source, setup fails, and every call, not just the first, returns the default
// snapshot.
TEST(AppleSiliconIOReportReader, MachineWithoutSourcesIsUnavailable) {
    const platform::SysRoot none("/nonexistent-root-for-tests");
    AppleSiliconIOReportReader reader(std::make_shared<platform::LinuxIOReport>(none),
                                      std::make_shared<platform::LinuxIORegistry>(none));
    EXPECT_EQ(reader.sample(testing::kReaderStart), SiliconClockPowerSnapshot{});
    EXPECT_EQ(reader.sample(testing::readerMilliseconds(1000)), SiliconClockPowerSnapshot{});
}

}  // namespace
}  // namespace vexo
