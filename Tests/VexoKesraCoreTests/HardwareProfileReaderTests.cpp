/*
 * Checks HardwareProfileReader::read against scripted facts, fixture trees and the running
 * machine. Each queried value falls back when its query fails. Text is trimmed, cut at an embedded
 * NUL and made well-formed, and the core count is at least 1. isAppleSilicon follows from the
 * architecture or the chip name. readUptimeSeconds turns a steady-clock time point into seconds
 * since the clock's epoch, never below zero.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "Platform/MachineFacts/FakeMachineFacts.hpp"
#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"

namespace vexo {
namespace {

using namespace std::string_literals;
using platform::FakeMachineFacts;

TEST(HardwareProfileReader, EveryFailedQueryTakesItsFallback) {
    // With no string or integer entries scripted, every named query fails and takes its fallback,
    // while processors, memory, OS version and network name come from the direct fields.
    FakeMachineFacts facts;
    facts.processors = 6;
    facts.memoryBytes = 8ULL << 30;
    facts.osVersion = "Debian GNU/Linux 12";
    facts.networkName = "box";
    const auto profile = HardwareProfileReader::read(facts);
    EXPECT_EQ(profile.modelName, "Mac");
    EXPECT_EQ(profile.chipName, "Apple Silicon");
    EXPECT_EQ(profile.architecture, "arm64");
    EXPECT_EQ(profile.totalCores, 6);
    EXPECT_EQ(profile.performanceCores, 0);
    EXPECT_EQ(profile.efficiencyCores, 0);
    EXPECT_EQ(profile.totalMemoryBytes, 8LL << 30);
    EXPECT_EQ(profile.osVersionString, "Debian GNU/Linux 12");
    EXPECT_EQ(profile.hostName, "box");
    // The fallback values alone make this true, since nothing was read.
    EXPECT_TRUE(profile.isAppleSilicon);

    // Zero processors is raised to 1.
    facts.processors = 0;
    EXPECT_EQ(HardwareProfileReader::read(facts).totalCores, 1);
    // Once the hw.ncpu integer is present its value wins over processors even when zero, and that
    // zero is raised to 1 as well.
    facts.integers["hw.ncpu"] = 0;
    facts.processors = 6;
    EXPECT_EQ(HardwareProfileReader::read(facts).totalCores, 1);
}

TEST(HardwareProfileReader, CleansTextValues) {
    FakeMachineFacts facts;
    facts.strings["machdep.cpu.brand_string"] = "  Apple M2 Pro \t\n";
    facts.strings["hw.model"] = "Mac14,9\0junk after the terminator"s;
    facts.strings["hw.machine"] = "\n";  // a query that succeeds with blank text gives an empty string
    facts.localizedName = "Studio";
    // The localized name is preferred, so this network name is never used.
    facts.networkName = "ignored";
    const auto profile = HardwareProfileReader::read(facts);
    EXPECT_EQ(profile.chipName, "Apple M2 Pro");
    EXPECT_EQ(profile.modelName, "Mac14,9");
    EXPECT_EQ(profile.architecture, "");
    EXPECT_EQ(profile.hostName, "Studio");
    // An ill-formed byte is replaced in place rather than dropping the value or taking the
    // fallback.
    facts.strings["hw.model"] = "Mac\xFF";
    EXPECT_EQ(HardwareProfileReader::read(facts).modelName, "Mac\xEF\xBF\xBD");
    // Non-breaking spaces count as white space too.
    facts.strings["machdep.cpu.brand_string"] =
        "\xC2\xA0"
        "Chip\xE2\x80\x83";
    EXPECT_EQ(HardwareProfileReader::read(facts).chipName, "Chip");
}

TEST(HardwareProfileReader, DecidesAppleSiliconByArchitectureOrChip) {
    struct Case {
        std::optional<std::string> architecture;
        std::optional<std::string> chip;
        bool appleSilicon;
    };
    // Either an arm64 or aarch64 architecture, in any letter case, or a chip name like the fourth
    // case's is enough; x86_64 with any other chip is not.
    const std::vector<Case> cases{
        {"x86_64", "Intel(R) Core(TM) i9-9880H CPU @ 2.30GHz", false},
        {"arm64", "Intel(R) Core(TM) i9-9880H CPU @ 2.30GHz", true},
        {"ARM64", "Whatever", true},
        {"x86_64", "Apple M1 Max", true},
        {"aarch64", std::nullopt, true},  // no brand string: the "Apple Silicon" fallback decides
        {"x86_64", "AMD EPYC", false},
    };
    for (const auto& c : cases) {
        FakeMachineFacts facts;
        if (c.architecture) facts.strings["hw.machine"] = *c.architecture;
        if (c.chip) facts.strings["machdep.cpu.brand_string"] = *c.chip;
        EXPECT_EQ(HardwareProfileReader::read(facts).isAppleSilicon, c.appleSilicon)
            << c.architecture.value_or("-") << " / " << c.chip.value_or("-");
    }
}

TEST(HardwareProfileReader, ReadsAHybridLaptopTree) {
    const auto profile =
        HardwareProfileReader::read(platform::LinuxMachineFacts(test::fixtureRoot("linux-hybrid-laptop")));
    EXPECT_EQ(profile.modelName, "XPS 13 9320");
    EXPECT_EQ(profile.chipName, "12th Gen Intel(R) Core(TM) i5-1240P");
    EXPECT_EQ(profile.architecture, "x86_64");
    EXPECT_EQ(profile.totalCores, 8);
    EXPECT_EQ(profile.performanceCores, 2);
    EXPECT_EQ(profile.efficiencyCores, 4);
    EXPECT_EQ(profile.osVersionString, "Debian GNU/Linux 12");
    EXPECT_EQ(profile.hostName, "Ada's \"Work\" Laptop");
    EXPECT_FALSE(profile.isAppleSilicon);
    // coreSummary prints the total with the P and E counts as read; here they do not add up to the
    // total.
    EXPECT_EQ(profile.coreSummary(), "8 Core (2P + 4E)");
}

TEST(HardwareProfileReader, ReadsAnAppleSiliconTree) {
    const auto profile = HardwareProfileReader::read(platform::LinuxMachineFacts(test::fixtureRoot("linux-asahi")));
    EXPECT_EQ(profile.modelName, "Apple MacBook Air (M1, 2020)");
    EXPECT_EQ(profile.chipName, "Apple Silicon");
    EXPECT_EQ(profile.architecture, "aarch64");
    EXPECT_EQ(profile.totalCores, 8);
    EXPECT_TRUE(profile.isAppleSilicon);
    EXPECT_EQ(profile.coreSummary(), "8 Core (4P + 4E)");
    EXPECT_EQ(profile.hostName, "Air \xEF\xBF\xBD");  // ill-formed bytes in the name are replaced
}

TEST(HardwareProfileReader, MeasuresUptimeOnTheBootClock) {
    // 4'321'500 ms after the steady epoch gives 4321.5 s, so uptime is the time point's offset
    // from the epoch.
    EXPECT_DOUBLE_EQ(HardwareProfileReader::readUptimeSeconds(SteadyTime{} + std::chrono::milliseconds(4'321'500)),
                     4321.5);
    // A reading before boot (only a scripted clock gives one) is no negative uptime.
    EXPECT_DOUBLE_EQ(HardwareProfileReader::readUptimeSeconds(SteadyTime{} - std::chrono::seconds(5)), 0);
}

TEST(HardwareProfileReader, ReadsThisMachine) {
    const platform::LinuxMachineFacts facts;
    const auto profile = HardwareProfileReader::read(facts);
    // On the real machine the total must equal the online processor count.
    EXPECT_EQ(profile.totalCores, ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_GT(profile.totalMemoryBytes, 0);
    EXPECT_FALSE(profile.osVersionString.empty());
    EXPECT_FALSE(profile.hostName.empty());
    EXPECT_GT(HardwareProfileReader::readUptimeSeconds(SteadyClock::now()), 0);
}

}  // namespace
}  // namespace vexo
