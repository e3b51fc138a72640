/*
 * Checks what LinuxMachineFacts answers for sysctl-style keys, host names and the OS version,
 * first from fixture trees under test::fixtureRoot and then from the real machine. Over a fixture
 * root, every answer comes only from files in that tree. String values come back raw, with
 * newlines, blanks or a NUL left for a later reader to trim. A source that is missing gives
 * std::nullopt, except the OS version, which falls back to "Linux". The static assignmentValue
 * helper is tested on its own against shell-style KEY=value text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

using namespace std::string_literals;

TEST(LinuxMachineFacts, AnswersFromAHybridLaptopTree) {
    LinuxMachineFacts facts(test::fixtureRoot("linux-hybrid-laptop"));
    // Raw values: the profile reader trims them.
    EXPECT_EQ(facts.sysctlString("hw.model"), "XPS 13 9320\n");
    // Leading and doubled trailing blanks survive, because trimming is left to the caller.
    EXPECT_EQ(facts.sysctlString("machdep.cpu.brand_string"), " 12th Gen Intel(R) Core(TM) i5-1240P  ");
    EXPECT_EQ(facts.sysctlString("hw.machine"), "x86_64\n");
    // An unknown key gives no value rather than an empty string.
    EXPECT_EQ(facts.sysctlString("kern.unknown"), std::nullopt);
    // 8 is the sum of the two levels below: four performance threads plus four efficiency threads.
    EXPECT_EQ(facts.sysctlInt64("hw.ncpu"), 8);
    // Four performance threads on two physical cores; four single-thread efficiency cores.
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel0.physicalcpu"), 2);
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel1.physicalcpu"), 4);
    // This tree gives no memory size, so the key has no value.
    EXPECT_EQ(facts.sysctlInt64("hw.memsize"), std::nullopt);
    EXPECT_EQ(facts.operatingSystemVersionString(), "Debian GNU/Linux 12");
    // The embedded apostrophe and double quotes come back as plain characters, with no escaping
    // left in them.
    EXPECT_EQ(facts.localizedHostName(), "Ada's \"Work\" Laptop");
    EXPECT_EQ(facts.hostName(), "ada-xps");
}

TEST(LinuxMachineFacts, AnswersFromAnAppleSiliconTree) {
    LinuxMachineFacts facts(test::fixtureRoot("linux-asahi"));
    // The `s` suffix makes the expected string keep its trailing NUL; a plain literal would end at
    // the \0 and the comparison would fail.
    EXPECT_EQ(facts.sysctlString("hw.model"), "Apple MacBook Air (M1, 2020)\0"s);
    // With no brand string in this tree the key is absent, not empty.
    EXPECT_EQ(facts.sysctlString("machdep.cpu.brand_string"), std::nullopt);
    EXPECT_EQ(facts.sysctlString("hw.machine"), "aarch64\n");
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel0.physicalcpu"), 4);
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel1.physicalcpu"), 4);
    EXPECT_EQ(facts.operatingSystemVersionString(), "Fedora Linux Asahi Remix 40");
    EXPECT_EQ(facts.localizedHostName(), "Air \xEF\xBF\xBD");
    EXPECT_EQ(facts.hostName(), "air");
}

TEST(LinuxMachineFacts, MissingSourcesGiveNoValue) {
    // This tree holds only process entries, so every machine fact is missing.
    LinuxMachineFacts facts(test::fixtureRoot("linux-processes"));
    EXPECT_EQ(facts.sysctlString("hw.model"), std::nullopt);
    EXPECT_EQ(facts.sysctlString("machdep.cpu.brand_string"), std::nullopt);
    EXPECT_EQ(facts.sysctlString("hw.machine"), std::nullopt);  // no uname fallback off the real root
    EXPECT_EQ(facts.sysctlInt64("hw.ncpu"), std::nullopt);
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel0.physicalcpu"), std::nullopt);
    EXPECT_EQ(facts.sysctlInt64("hw.perflevel1.physicalcpu"), std::nullopt);
    // The OS version never goes absent: with no release file it falls back to the kernel name.
    EXPECT_EQ(facts.operatingSystemVersionString(), "Linux");
}

TEST(LinuxMachineFacts, ReadsShellStyleAssignments) {
    // One text covers a comment line, a bare value, a double-quoted value with backslash escapes,
    // a single-quoted value and an empty assignment.
    const std::string text = "# comment\nNAME=Plain\nQUOTED=\"a \\\"b\\\" \\\\ c\"\nSINGLE='x y'\nEMPTY=\n";
    EXPECT_EQ(LinuxMachineFacts::assignmentValue(text, "NAME"), "Plain");
    EXPECT_EQ(LinuxMachineFacts::assignmentValue(text, "QUOTED"), "a \"b\" \\ c");
    EXPECT_EQ(LinuxMachineFacts::assignmentValue(text, "SINGLE"), "x y");
    // An empty assignment gives "" and not nullopt, so a key that is present but blank differs
    // from one that is absent.
    EXPECT_EQ(LinuxMachineFacts::assignmentValue(text, "EMPTY"), "");
    // A key must match a whole name: "NAM" does not match the NAME line.
    EXPECT_EQ(LinuxMachineFacts::assignmentValue(text, "NAM"), std::nullopt);
}

TEST(LinuxMachineFacts, ReadsThisMachine) {
    // A default-constructed instance reads the real root.
    LinuxMachineFacts facts;
    EXPECT_EQ(facts.processorCount(), ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_EQ(facts.sysctlInt64("hw.ncpu"), facts.processorCount());
    EXPECT_GT(facts.physicalMemoryBytes(), 0u);
    EXPECT_TRUE(facts.sysctlString("hw.machine"));
    char name[256] = {};
    // Passing one byte less than the zeroed buffer's size keeps a terminating NUL even if the name
    // is truncated.
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(facts.hostName(), name);
}

}  // namespace
}  // namespace vexo::platform
