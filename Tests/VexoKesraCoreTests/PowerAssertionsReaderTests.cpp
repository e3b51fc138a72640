/*
 * Tests the reader that turns per-process power assertion dictionaries into a sorted list of
 * sleep-blocker entries. The fake source returns next, a list of processes each with its
 * dictionaries. The reader's clock lambda returns a fixed date that is used to age assertions.
 * Entries are keyed as pid:type:name. The Linux source's inhibitor conversion is checked by
 * feeding its output through the same reader.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Platform/PowerAssertionSource/FakePowerAssertionSource.hpp"
#include "Platform/PowerAssertionSource/LinuxPowerAssertionSource.hpp"
#include "VexoKesraCore/Readers/PowerAssertionsReader.hpp"

namespace vexo {
namespace {

using platform::FakePowerAssertionSource;
using AssertionDictionary = platform::PowerAssertionSource::Dictionary;
using Process = platform::PowerAssertionSource::ProcessAssertions;

// A fixed now makes the ages computed from start times exact.
const Date kReaderNow = dateFromUnixSeconds(1'800'000'000);

struct AssertionsFixture {
    std::shared_ptr<FakePowerAssertionSource> source = std::make_shared<FakePowerAssertionSource>();
    PowerAssertionsReader reader{source, [] { return kReaderNow; }};
};

// For each dictionary, the name is trimmed, and a missing name takes the type. A missing or
// non-text type, or a type outside the blocker set such as BackgroundTask, drops the dictionary.
// Repeats of the same pid:type:name collapse into one entry. With no process name, the entry shows
// "PID 412". The two flags after the texts are system sleep and display sleep, followed by active
// seconds.
TEST(PowerAssertionsReader, BuildsOneEntryPerProcessTypeAndName) {
    AssertionsFixture f;
    f.source->next = std::vector<Process>{
        {412,
         {
             AssertionDictionary{{"AssertType", "PreventUserIdleSystemSleep"}, {"AssertName", " Backup "}},
             AssertionDictionary{{"AssertType", "PreventUserIdleSystemSleep"},
                                 {"AssertName", "Backup"}},                       // the same again
             AssertionDictionary{{"AssertType", "PreventUserIdleDisplaySleep"}},  // no name
             AssertionDictionary{{"AssertType", "BackgroundTask"}, {"AssertName", "not a blocker"}},
             AssertionDictionary{{"AssertName", "no type"}},
             AssertionDictionary{{"AssertType", 3.0}, {"AssertName", "type is no text"}},
         }},
    };
    const std::vector<PowerAssertionEntry> expected{
        {"412:PreventUserIdleDisplaySleep:PreventUserIdleDisplaySleep", 412, "PID 412", "PreventUserIdleDisplaySleep",
         "PreventUserIdleDisplaySleep", false, true, std::nullopt},
        {"412:PreventUserIdleSystemSleep:Backup", 412, "PID 412", "PreventUserIdleSystemSleep", "Backup", true, false,
         std::nullopt},
    };
    EXPECT_EQ(f.reader.sample(), expected);
}

// Only the powerd entry is dropped. The same dictionary under caffeinate stays, so the skip
// depends on the process name as well as the assertion name.
TEST(PowerAssertionsReader, LeavesOutPowerdsOwnDisplayAssertion) {
    AssertionsFixture f;
    const AssertionDictionary powerd{{"AssertType", "PreventUserIdleSystemSleep"},
                                     {"AssertName", "PREVENT SLEEP while display is on"},
                                     {"Process Name", "powerd"}};
    AssertionDictionary other = powerd;
    other["Process Name"] = std::string("caffeinate");
    f.source->next = std::vector<Process>{{88, {powerd}}, {99, {other}}};
    const auto list = f.reader.sample();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].processName, "caffeinate");
    EXPECT_EQ(list[0].id, "99:PreventUserIdleSystemSleep:PREVENT SLEEP while display is on");
}

// Display blockers come first, then entries with an age, longest first, then entries without one,
// in input order. An age comes from AssertStartWhen measured against now, or from an
// AssertionTrueTimedOut above 0. A start after now counts as 0.
TEST(PowerAssertionsReader, DisplayBlockersFirstThenLongestHeld) {
    AssertionsFixture f;
    using std::chrono::seconds;
    f.source->next = std::vector<Process>{
        {1, {AssertionDictionary{{"AssertType", "NoIdleSleepAssertion"}, {"AssertName", "no age"}}}},
        {2,
         {AssertionDictionary{{"AssertType", "PreventSystemSleep"},
                              {"AssertName", "30 s"},
                              {"AssertStartWhen", kReaderNow - seconds(30)}}}},
        {3,
         {AssertionDictionary{
             {"AssertType", "PreventSystemSleep"}, {"AssertName", "300 s"}, {"AssertionTrueTimedOut", 300.0}}}},
        {4,
         {AssertionDictionary{{"AssertType", "NoDisplaySleepAssertion"},
                              {"AssertName", "future"},
                              {"AssertStartWhen", kReaderNow + seconds(60)}}}},
        {5,
         {AssertionDictionary{
             {"AssertType", "SystemWillSleep"}, {"AssertName", "timed out 0"}, {"AssertionTrueTimedOut", 0.0}}}},
    };
    const auto list = f.reader.sample();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].assertionName, "future");
    EXPECT_EQ(list[0].activeSeconds, 0.0);  // a start in the future counts as 0
    EXPECT_EQ(list[1].assertionName, "300 s");
    EXPECT_EQ(list[1].activeSeconds, 300.0);
    EXPECT_EQ(list[2].assertionName, "30 s");
    EXPECT_DOUBLE_EQ(list[2].activeSeconds.value(), 30.0);
    EXPECT_EQ(list[3].assertionName, "no age");  // equal (no age) entries keep their order
    EXPECT_EQ(list[3].activeSeconds, std::nullopt);
    EXPECT_EQ(list[4].assertionName, "timed out 0");
    EXPECT_EQ(list[4].activeSeconds, std::nullopt);
}

// A source with no answer gives an empty list, not an error.
TEST(PowerAssertionsReader, NoAnswerGivesAnEmptyList) {
    AssertionsFixture f;
    f.source->next = std::nullopt;
    EXPECT_TRUE(f.reader.sample().empty());
}

// Only "block" inhibitors count, so NetworkManager's "delay" inhibitor is dropped. "idle:sleep"
// yields both a display-sleep and a system-sleep entry. The lookup passed in finds nothing, so the
// name shown is the inhibitor's second field, and the last number becomes the pid in the ids.
TEST(PowerAssertionsReader, ReadsLogindInhibitorsAsSleepBlockers) {
    using Inhibitor = platform::LinuxPowerAssertionSource::Inhibitor;
    AssertionsFixture f;
    f.source->next = platform::LinuxPowerAssertionSource::assertionsFromInhibitors(
        {
            Inhibitor{"sleep", "Transmission", "Downloading", "block", 1000, 700},
            Inhibitor{"idle:sleep", "Totem", "Playing a film", "block", 1000, 800},
            Inhibitor{"sleep", "NetworkManager", "Bringing networks down", "delay", 0, 900},
        },
        [](std::uint32_t) { return std::nullopt; });
    const auto list = f.reader.sample();
    ASSERT_EQ(list.size(), 3u);
    // The display entry sorts first. The two system entries follow in input order, 700 then 800.
    EXPECT_EQ(list[0],
              (PowerAssertionEntry{"800:PreventUserIdleDisplaySleep:Playing a film", 800, "Totem",
                                   "PreventUserIdleDisplaySleep", "Playing a film", false, true, std::nullopt}));
    EXPECT_EQ(list[1].id, "700:PreventSystemSleep:Downloading");
    EXPECT_TRUE(list[1].preventsSystemSleep);
    EXPECT_EQ(list[2].id, "800:PreventSystemSleep:Playing a film");
}

}  // namespace
}  // namespace vexo
