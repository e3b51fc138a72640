#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKit/Utilities/FileContents.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

std::set<UUID> idsOf(const std::vector<BlackboxMinuteRecord>& records) {
    std::set<UUID> ids;
    for (const auto& record : records) ids.insert(record.id);
    return ids;
}

std::set<UUID> idsInFile(const std::filesystem::path& file) {
    std::string text;
    if (FileContents::read(file, text)) return {};
    std::set<UUID> ids;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        ids.insert(fromJSON<BlackboxMinuteRecord>(Json::parse(line)).id);
    }
    return ids;
}

bool includes(const std::set<UUID>& all, const std::set<UUID>& part) {
    return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

// The wall clock stepped while the application runs, its steady clock going on as on a real
// machine. CPU held at 99 %, samples every second from 0.35 s on: a blackbox minute and an alert
// (60 s cooldown) at 0.35 s, 60.35 s, 120.35 s, and so on. The clock is stepped at 130 s, and
// back again after `held` when that is not zero.
TEST(KesraStudioViewModelClock, AWallClockSteppedWhileRunningLosesNoRecordAndDelaysNothing) {
    struct Case {
        const char* name;
        std::chrono::hours step;
        std::chrono::seconds held;
    };
    const std::vector<Case> cases{
        {"forward 25 h for 3 s", 25h, 3s},
        {"back 1 h", -1h, 0s},
        {"forward 25 h for 70 s, then back", 25h, 70s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelHarness harness;
        // The last day of an earlier run: a record every ten minutes, the oldest 23 h 50 min old.
        std::string earlier;
        for (int minutes = 23 * 60 + 50; minutes > 0; minutes -= 10) {
            earlier += toJSON(BlackboxMinuteRecord{.id = UUID::random(),
                                                   .timestamp = harness.now() - std::chrono::minutes(minutes),
                                                   .isPluggedIn = true})
                           .dump() +
                       "\n";
        }
        const auto file = harness.dir / "blackbox-24h.jsonl";
        test::writeFile(file, earlier);
        auto config = KesraAppConfiguration::makeDefault();
        config.refreshIntervalSeconds = 1;
        config.alerts.highCPUUsagePercent = 90;
        config.alerts.cooldownSeconds = 60;
        KesraConfigStore(harness.configFile()).save(config);
        harness.shape = [](SystemKesraSnapshot& sample) { sample.cpu.userPercent = 99; };
        auto& model = harness.make();
        // Runs the loop up to `at`, setting the clock back at `stepBackAt` on the way.
        auto stepBackAt = std::chrono::nanoseconds::max();
        const auto advanceTo = [&](std::chrono::nanoseconds at) {
            const auto runTo = [&](std::chrono::nanoseconds to) { harness.queue->advance(to - harness.queue->now()); };
            if (stepBackAt <= at) {
                runTo(stepBackAt);
                harness.clock -= c.step;
                stepBackAt = std::chrono::nanoseconds::max();
            }
            runTo(at);
        };

        advanceTo(130s);
        const std::set<UUID> before = idsOf(model.blackboxRecords());
        ASSERT_EQ(before.size(), 143u + 2);
        ASSERT_EQ(idsInFile(file), before);
        ASSERT_EQ(model.alerts().size(), 3u);

        harness.clock += c.step;
        if (c.held > 0s) stepBackAt = 130s + c.held;

        // The next minute and the next alert come when they are due, 60 s after the last ones,
        // and once more 60 s later.
        for (const auto due : {180s, 240s}) {
            const auto expectedRecords = before.size() + (due == 180s ? 0 : 1);
            const auto expectedAlerts = due == 180s ? 3u : 4u;
            advanceTo(due);
            EXPECT_EQ(model.blackboxRecords().size(), expectedRecords) << due.count();
            EXPECT_EQ(model.alerts().size(), expectedAlerts) << due.count();
            advanceTo(due + 1s);
            EXPECT_EQ(model.blackboxRecords().size(), expectedRecords + 1) << due.count();
            EXPECT_EQ(model.alerts().size(), expectedAlerts + 1) << due.count();
        }

        // Every record kept before the step is still there, in memory and in the file.
        const std::set<UUID> after = idsOf(model.blackboxRecords());
        EXPECT_TRUE(includes(after, before));
        EXPECT_EQ(idsInFile(file), after);
    }
}

// The application started with the wall clock ahead (a hardware clock kept in local time, a
// dead clock battery before NTP) and the kernel reporting it unsynchronised, over a file of 735
// records of the last day: one every two minutes over the last 18.5 hours (554), and 181 older
// ones, 100 s apart, in the five hours before those (the oldest 23 h 31 min old); and one record
// 24 h 10 min old. The application quits 15 s later (a logout, a shutdown right after login), or
// runs on and has its clock set right after 3 minutes: by a time service, which reports it
// synchronised, or by hand.
TEST(KesraStudioViewModelClock, AStartWithTheWallClockAheadLosesNoRecordOfTheLastDay) {
    enum class Then { quitAfter15s, synchronisedAfter3min, setByHandAfter3min };
    struct Case {
        const char* name;
        std::chrono::minutes ahead;
        Then then;
    };
    const std::vector<Case> cases{
        {"+30 h, quit after 15 s", 30h, Then::quitAfter15s},
        {"+5.5 h, quit after 15 s", 330min, Then::quitAfter15s},
        {"+30 h, synchronised after 3 min", 30h, Then::synchronisedAfter3min},
        {"+5.5 h, synchronised after 3 min", 330min, Then::synchronisedAfter3min},
        {"+30 h, set by hand after 3 min", 30h, Then::setByHandAfter3min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelHarness harness;
        const Date trueStart = harness.clock;
        std::set<UUID> lastDay;
        std::string earlier;
        const auto add = [&](std::chrono::seconds age) {
            const BlackboxMinuteRecord record{.id = UUID::random(), .timestamp = trueStart - age, .isPluggedIn = true};
            earlier = toJSON(record).dump() + "\n" + earlier;
            return record.id;
        };
        for (int k = 0; k < 554; ++k) lastDay.insert(add(std::chrono::minutes(2 * k + 1)));
        for (int k = 0; k < 181; ++k) lastDay.insert(add(std::chrono::minutes(1111) + std::chrono::seconds(100 * k)));
        const UUID stale = add(24h + 10min);
        const auto file = harness.dir / "blackbox-24h.jsonl";
        test::writeFile(file, earlier);
        auto config = KesraAppConfiguration::makeDefault();
        config.refreshIntervalSeconds = 1;
        KesraConfigStore(harness.configFile()).save(config);
        harness.clock += c.ahead;
        harness.clockSynchronisation->setSynchronised(false);
        auto& model = harness.make();

        // Checks the file at `at`: every record of the last day is there, and the stale one while
        // the clock is not trusted yet.
        const auto expectFileAt = [&](std::chrono::seconds at, bool staleKept) {
            if (harness.queue->now() < at) harness.queue->advance(at - harness.queue->now());
            const std::set<UUID> inFile = idsInFile(file);
            std::set<UUID> kept;
            std::set_intersection(inFile.begin(), inFile.end(), lastDay.begin(), lastDay.end(),
                                  std::inserter(kept, kept.end()));
            EXPECT_EQ(kept.size(), lastDay.size()) << at.count() << " s, records in the file: " << inFile.size();
            EXPECT_EQ(inFile.contains(stale), staleKept) << at.count() << " s";
        };
        if (c.then == Then::quitAfter15s) {
            harness.queue->advance(15s);
            model.handleApplicationWillTerminate();
            expectFileAt(15s, true);
            continue;
        }
        expectFileAt(180s, true);
        harness.clock -= c.ahead;
        if (c.then == Then::synchronisedAfter3min) {
            harness.clockSynchronisation->setSynchronised(true);
            expectFileAt(250s, false);
        } else {
            // Trusted 15 minutes after the step.
            expectFileAt(1070s, true);
            expectFileAt(1090s, false);
        }
    }
}

}  // namespace
}  // namespace vexo
