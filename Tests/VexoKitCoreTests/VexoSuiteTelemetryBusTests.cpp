/*
 * Tests of VexoSuiteTelemetryBus, which shares suite applications' live statuses and tiles through
 * JSON files under one base folder and announces updates through a distributed notification
 * center. Fixtures publish records, then read them back at chosen instants: readers accept only
 * fresh, well-formed, size-limited files that are regular files owned by the user, and clearing
 * removes only such files. Observer callbacks are queued through a scheduler and run only when the
 * test drains it. The last tests check VexoVirtualMemorySummary's arithmetic and texts, and how
 * the bus builds a summary from fake procfs and sysfs files, a sparse-bundle pool scan and a fresh
 * Memra status.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"
#include "Platform/MachineFacts/FakeMachineFacts.hpp"
#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "Support/ChildProcess.hpp"
#include "VexoKit/System/VexoSuiteTelemetryBus.hpp"
#include "VexoKitCoreTests/SuiteRecordsTestSupport.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Posted = platform::FakeDistributedNotificationCenter::Posted;
using Tone = VexoLiveActivityTile::Tone;

// The one notification a written status or tile announces; tests compare the posted list against
// it.
const Posted updated{"com.morvane.suite.telemetryUpdated", ""};

// A fixed Kesra status at `at`, sent by this process, so the sender-alive check passes; the
// round-trip and freshness tests compare readers' results with it.
VexoKesraLiveStatus kesra(Date at = test::kRecordNoon) {
    return {at, test::kSelfPID, 12.5, 3, 41, 0, 60, std::nullopt, std::nullopt, 2000, 18, 92, "nominal", 97};
}

// A fixed Memra status whose figures AFreshMemraStatusTakesPrecedence reads back: for example
// 9'000'000'000 becomes physicalUsedBytes, and {501, 502} becomes frozenPIDs.
VexoMemraLiveStatus memra(Date at = test::kRecordNoon) {
    return {at,
            test::kSelfPID,
            16'000'000'000,
            9'000'000'000,
            1'000'000'000,
            56.25,
            2'000'000'000,
            500'000'000,
            2,
            false,
            "warning",
            80,
            1,
            20'000'000'000,
            3'000'000'000,
            {"Pool A"},
            0,
            0,
            0,
            {},
            1,
            4'000'000'000,
            {"RAM"},
            2,
            {501, 502},
            700'000'000,
            std::nullopt};
}

// A tile for `app` timestamped `at` with the given priority; the tile-ordering test sorts on
// `priority` and `at`.
VexoLiveActivityTile tile(VexoSuiteApp app, Date at, std::int64_t priority) {
    return VexoLiveActivityTile::make(app, at, test::kSelfPID, "T", "T", "1", std::nullopt, std::nullopt, std::nullopt,
                                      Tone::neutral, priority);
}

// Fixture with a bus over a temporary base folder, a fake notification center and fake machine
// facts. The bus has no statistics source and no pool folders.
class VexoSuiteTelemetryBusTest : public ::testing::Test {
protected:
    test::TempDir base;
    platform::FakeDistributedNotificationCenter center;
    platform::FakeMachineFacts machine;
    // Observer calls the bus schedules collect here and run only when a test calls them, standing
    // in for the main thread.
    std::vector<std::function<void()>> scheduled;
    // SystemMemory is given machine facts but a null statistics source and empty folders and
    // volume lookup, so summaries here take no procfs or pool figures.
    VexoSuiteTelemetryBus bus{base.path(), center, [this](std::function<void()> call) { scheduled.push_back(call); },
                              VexoSuiteTelemetryBus::SystemMemory{&machine, nullptr, {}, {}, {}, {}}};
};

// Each app has a "<name>-live.json" status file under the base folder and a tile under LiveTiles.
// Every publisher writes it, and the matching reader returns an equal record.
TEST_F(VexoSuiteTelemetryBusTest, StatusesRoundTripThroughTheirFiles) {
    EXPECT_EQ(bus.statusFile(VexoSuiteApp::vexoKesra), base / "vexokesra-live.json");
    EXPECT_EQ(bus.tileFile(VexoSuiteApp::vexoKesra), base / "LiveTiles/vexokesra.json");
    // With no base folder given, the bus derives one from XDG_DATA_HOME.
    test::ScopedEnv data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(VexoSuiteTelemetryBus(std::nullopt, center).baseDirectory(), "/data/home/Morvane/SuiteTelemetry");

    // Every publish here passes false or nothing for announcing, so the center must stay empty
    // (checked below).
    bus.publishKesraStatus(kesra());
    bus.publishMemraStatus(memra(), false);
    const VexoHaltLiveStatus halt{test::kRecordNoon, test::kSelfPID, 300, 1, 2, {"Xcode"}, 1, {900},
                                  "Deep Work",       1024,           12};
    bus.publishHaltStatus(halt);
    const auto fader = VexoFaderLiveStatus::make(test::kRecordNoon, test::kSelfPID, 0.8, "Speakers", {});
    bus.publishFaderStatus(fader, false);
    const auto melo =
        VexoMeloLiveStatus::make(test::kRecordNoon, test::kSelfPID, "t", "a", "b", "Lossless", true, 30, 120, 0.5);
    bus.publishMeloStatus(melo, false);
    VexoHushLiveStatus hush;
    hush.timestamp = test::kRecordNoon;
    hush.senderPID = test::kSelfPID;
    bus.publishHushStatus(hush, false);
    VexoDeckLiveStatus deck;
    deck.timestamp = test::kRecordNoon;
    deck.senderPID = test::kSelfPID;
    deck.miniPanelFrame = VexoScreenRect{0, 0, 300, 200};
    bus.publishDeckStatus(deck, false);

    // Five seconds after the records' timestamp, inside the 18-second limit passed to each reader.
    const Date now = test::kRecordNoon + 5s;
    EXPECT_EQ(bus.readKesraStatus(now, 18), kesra());
    EXPECT_EQ(bus.readMemraStatus(now, 18), memra());
    EXPECT_EQ(bus.readHaltStatus(now, 18), halt);
    EXPECT_EQ(bus.readFaderStatus(now, 18), fader);
    EXPECT_EQ(bus.readMeloStatus(now, 18), melo);
    EXPECT_EQ(bus.readHushStatus(now, 18), hush);
    EXPECT_EQ(bus.readDeckStatus(now, 18), deck);
    EXPECT_TRUE(center.posted().empty());
    for (const char* file : {"vexokesra", "vexomemra", "vexohalt", "vexofader", "vexomelo", "vexohush", "vexodeck"}) {
        EXPECT_TRUE(fs::exists(base / (std::string(file) + "-live.json"))) << file;
    }
}

// With an 18 s limit, a status written at noon is fresh at +18 s and stale at +18.5 s. One dated
// 30 s after the reading instant is refused too, as is one from a dead sender or one missing a
// field.
TEST_F(VexoSuiteTelemetryBusTest, ReadersApplyTheFreshnessRule) {
    bus.publishKesraStatus(kesra());
    EXPECT_TRUE(bus.readKesraStatus(test::kRecordNoon + 18s, 18));
    EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon + 18500ms, 18));
    EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon - 30s, 18));

    // Forks a child that exits at once and reaps it, which gives a PID that no longer runs.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    test::waitSucceeded(ended);
    auto fromEnded = kesra();
    fromEnded.senderPID = ended;
    bus.publishKesraStatus(fromEnded);
    // The timestamp is still fresh, so the refusal comes from the ended sender PID alone.
    EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon, 18));

    // Drops one field from an otherwise valid record written straight to the file; the reader must
    // reject the incomplete JSON.
    Json missing = toJSON(kesra());
    missing.erase("healthScore");
    test::writeFile(bus.statusFile(VexoSuiteApp::vexoKesra), missing.dump());
    EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon, 18));
}

// Covers timestamps far from now, timestamps with a UTC offset, oversized files and a file exactly
// at the size limit, for statuses, tiles and the summary's Memra check.
TEST_F(VexoSuiteTelemetryBusTest, StatusesOfAnyDateAndSizeAreJudgedSafely) {
    // Dated centuries away (1700 parses, 2400 is beyond a Date): refused, and no arithmetic
    // overflows on the way (the sanitized build checks).
    for (const char* date : {"1700-01-01T00:00:00Z", "2400-01-01T00:00:00Z"}) {
        // Each pass overwrites the Kesra, Memra and Sage-tile files with the same far date, so all
        // four readers below meet it together.
        Json status = toJSON(kesra());
        status["timestamp"] = date;
        test::writeFile(bus.statusFile(VexoSuiteApp::vexoKesra), status.dump());
        Json memraStatus = toJSON(memra());
        memraStatus["timestamp"] = date;
        test::writeFile(bus.statusFile(VexoSuiteApp::vexoMemra), memraStatus.dump());
        Json tileJSON = toJSON(tile(VexoSuiteApp::vexoSage, test::kRecordNoon, 1));
        tileJSON["timestamp"] = date;
        test::writeFile(base / "LiveTiles/vexosage.json", tileJSON.dump());
        EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon, 18)) << date;
        EXPECT_FALSE(bus.readMemraStatus(test::kRecordNoon, 18)) << date;
        // The Sage tile is the only tile file, so an empty result shows the far-dated tile was
        // dropped.
        EXPECT_TRUE(bus.readLiveTiles(test::kRecordNoon, 18).empty()) << date;
        // The summary treats a Memra status with such a date as absent: Memra does not count as
        // running.
        EXPECT_FALSE(bus.readVirtualMemorySummary(test::kRecordNoon).isVexoMemraRunning) << date;
    }

    // Another zone is a zone: "+01:00" reads as the same instant.
    Json status = toJSON(kesra());
    // 13:00 at +01:00 is 12:00 UTC, the same instant as kRecordNoon, so the record compares equal.
    status["timestamp"] = "2026-12-12T13:00:00+01:00";
    test::writeFile(bus.statusFile(VexoSuiteApp::vexoKesra), status.dump());
    EXPECT_EQ(bus.readKesraStatus(test::kRecordNoon, 18), kesra());
    Json tileJSON = toJSON(tile(VexoSuiteApp::vexoSage, test::kRecordNoon, 1));
    // 11:00 at −01:00 is likewise 12:00 UTC, so the tile is fresh and listed.
    tileJSON["timestamp"] = "2026-12-12T11:00:00-01:00";
    test::writeFile(base / "LiveTiles/vexosage.json", tileJSON.dump());
    EXPECT_EQ(bus.readLiveTiles(test::kRecordNoon, 18).size(), 1u);

    // A status of 100 MB is refused without being read.
    test::writeSparseFile(bus.statusFile(VexoSuiteApp::vexoMemra), 100'000'000);
    test::writeSparseFile(base / "LiveTiles/vexosage.json", 100'000'000);
    const auto before = test::bytesReadSoFar();
    EXPECT_FALSE(bus.readMemraStatus(test::kRecordNoon, 18));
    EXPECT_TRUE(bus.readLiveTiles(test::kRecordNoon, 18).empty());
    EXPECT_EQ(bus.readVirtualMemorySummary(test::kRecordNoon).isVexoMemraRunning, false);
    // All three reads together read under 1 MB, far below the 100 MB the files claim.
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);

    // A record of the size limit itself is still read.
    Json padded = toJSON(memra());
    // The 13 characters are what the new key adds to the compact dump: `,"padding":""`.
    // Subtracting them and the current size makes the final dump exactly maxFileBytes long, as the
    // next line asserts.
    padded["padding"] = std::string(VexoSuiteTelemetryBus::maxFileBytes - padded.dump().size() - 13, ' ');
    ASSERT_EQ(padded.dump().size(), VexoSuiteTelemetryBus::maxFileBytes);
    test::writeFile(bus.statusFile(VexoSuiteApp::vexoMemra), padded.dump());
    EXPECT_EQ(bus.readMemraStatus(test::kRecordNoon, 18), memra());
}

// Hush and Deck records outside their ranges are still published, after limiting. The reader
// returns `hush.limited()`, not the raw record.
TEST_F(VexoSuiteTelemetryBusTest, LenientStatusesArePublishedWithinTheirLimits) {
    VexoHushLiveStatus hush;
    hush.timestamp = test::kRecordNoon;
    hush.senderPID = test::kSelfPID;
    hush.focusScorePercent = 250;
    hush.remainingSeconds = -1;
    bus.publishHushStatus(hush, false);
    VexoDeckLiveStatus deck;
    deck.timestamp = test::kRecordNoon;
    deck.senderPID = test::kSelfPID;
    deck.dailyCapacityMinutes = 0;
    bus.publishDeckStatus(deck, false);
    // 250 % focus comes back as 100, and a remainingSeconds of −1 is also limited by limited().
    EXPECT_EQ(bus.readHushStatus(test::kRecordNoon, 18), hush.limited());
    EXPECT_EQ(bus.readHushStatus(test::kRecordNoon, 18)->focusScorePercent, 100);
    // A daily capacity of 0 minutes is raised to 30.
    EXPECT_EQ(bus.readDeckStatus(test::kRecordNoon, 18)->dailyCapacityMinutes, 30);
}

// A post happens only when the announce flag is true and the file was actually written.
TEST_F(VexoSuiteTelemetryBusTest, OnlyAWrittenStatusIsAnnounced) {
    bus.publishMemraStatus(memra(), true);
    EXPECT_EQ(center.posted(), std::vector<Posted>{updated});
    bus.publishMemraStatus(memra(), false);
    // Same record, announce false: the count stays at the single post from the first publish.
    EXPECT_EQ(center.posted().size(), 1u);

    // A record with a non-finite number is not written and not announced; the last file stays.
    auto broken = memra(test::kRecordNoon + 1s);
    broken.usedPercent = std::numeric_limits<double>::quiet_NaN();
    bus.publishMemraStatus(broken, true);
    EXPECT_EQ(center.posted().size(), 1u);
    EXPECT_EQ(bus.readMemraStatus(test::kRecordNoon, 18), memra());

    // Nor is one whose file could not be written.
    VexoSuiteTelemetryBus blocked{base / "blocked", center};
    // Written after `blocked` is built, so construction itself did not meet the file.
    test::writeFile(base / "blocked", "a file where the folder should be");
    blocked.publishMemraStatus(memra(), true);
    blocked.publishLiveTile(tile(VexoSuiteApp::vexoMemra, test::kRecordNoon, 1), true);
    EXPECT_EQ(center.posted().size(), 1u);
}

// publishKesraStatus returns a falsy value on success and the failing errc otherwise. Each case
// blocks the write, checks the error, then restores the folder and checks that publishing
// recovers.
TEST_F(VexoSuiteTelemetryBusTest, ThisApplicationsStatusTellsWhyItWasNotWritten) {
    struct Case {
        const char* name;
        std::function<void()> block;
        std::errc expected;
    };
    const fs::path file = bus.statusFile(VexoSuiteApp::vexoKesra);
    const std::vector<Case> cases{
        {"a folder in its place",
         [&] {
             fs::remove(file);
             test::writeFile(file / "inner", "x");
         },
         std::errc::is_a_directory},
        {"a read-only folder", [&] { fs::permissions(base.path(), fs::perms::owner_read | fs::perms::owner_exec); },
         std::errc::permission_denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root ignores permission bits, so the read-only case would succeed and cannot be tested
        // as superuser.
        if (c.expected == std::errc::permission_denied && ::geteuid() == 0) continue;  // binds no superuser
        // A successful publish first, so the status file exists before the case blocks it.
        EXPECT_FALSE(bus.publishKesraStatus(kesra()));
        c.block();
        // The timestamp is one second later, so a write would change the file; the expected errc
        // shows it did not happen.
        EXPECT_EQ(bus.publishKesraStatus(kesra(test::kRecordNoon + 1s)), c.expected);
        // Restores write access before the cleanup, which would otherwise fail in the read-only
        // case and leave later cases blocked.
        fs::permissions(base.path(), fs::perms::owner_all);
        fs::remove_all(file);
        EXPECT_FALSE(bus.publishKesraStatus(kesra(test::kRecordNoon + 2s)));
        EXPECT_EQ(bus.readKesraStatus(test::kRecordNoon + 2s, 18), kesra(test::kRecordNoon + 2s));
    }
}

// The status path is a symlink to a valid Kesra record, and the reader must still refuse it. The
// second half needs root to make a file owned by `nobody`.
TEST_F(VexoSuiteTelemetryBusTest, FilesOfOtherOwnersOrLinksAreNotRead) {
    const auto elsewhere = base / "elsewhere.json";
    test::writeFile(elsewhere, toJSON(kesra()).dump());
    // The target has a fresh, valid record, so only the link itself can cause the refusal.
    fs::create_symlink(elsewhere, bus.statusFile(VexoSuiteApp::vexoKesra));
    EXPECT_FALSE(bus.readKesraStatus(test::kRecordNoon, 18));

    if (!test::canChangeUser()) GTEST_SKIP() << "needs root to act as another user";
    test::TempDir drop;
    // World-writable, so `nobody` can create the file here.
    fs::permissions(drop.path(), fs::perms::all);
    const std::string text = toJSON(memra()).dump();
    ASSERT_TRUE(test::runAsNobody([&] {
        std::ofstream(drop / "status.json") << text;
        return fs::file_size(drop / "status.json") == text.size();
    }));
    // Rename keeps the owner, so the status file belongs to `nobody`; the reader refuses it
    // although its content is valid.
    fs::rename(drop / "status.json", bus.statusFile(VexoSuiteApp::vexoMemra));
    EXPECT_FALSE(bus.readMemraStatus(test::kRecordNoon, 18));
}

// Clearing an app removes the status file this bus published for it. A vexoweft file written by
// the test survives clearStatus for vexoWeft, and clearing a missing file is harmless.
TEST_F(VexoSuiteTelemetryBusTest, ClearingTouchesOnlyThePublishersFiles) {
    bus.publishKesraStatus(kesra());
    test::writeFile(base / "vexoweft-live.json", "{}");
    // The vexoweft file was not published by this bus and must survive.
    bus.clearStatus(VexoSuiteApp::vexoWeft);
    EXPECT_TRUE(fs::exists(base / "vexoweft-live.json"));
    bus.clearStatus(VexoSuiteApp::vexoKesra);
    EXPECT_FALSE(fs::exists(bus.statusFile(VexoSuiteApp::vexoKesra)));
    bus.clearStatus(VexoSuiteApp::vexoKesra);  // nothing to delete: no harm
}

// Each case places something at the Kesra status path and clears it. Only a regular file the bus
// published is removed; folders and links stay, and their contents or targets stay too.
TEST_F(VexoSuiteTelemetryBusTest, ClearingRemovesOnlyARegularFileOfTheUsersOwn) {
    const auto status = bus.statusFile(VexoSuiteApp::vexoKesra);
    const auto elsewhere = base / "elsewhere";
    // What stands at the status file's path when the application quits.
    struct Case {
        const char* name;
        std::function<void()> place;
        bool removed;
        /// A file that must still be there afterwards, when there is one.
        fs::path kept;
    };
    const std::vector<Case> cases = {
        {"the status it published", [&] { bus.publishKesraStatus(kesra()); }, true, {}},
        {"an empty folder", [&] { fs::create_directory(status); }, false, {}},
        {"a folder with content", [&] { test::writeFile(status / "notes.txt", "the user's"); }, false,
         status / "notes.txt"},
        {"a link to a file",
         [&] {
             test::writeFile(elsewhere / "status.json", toJSON(kesra()).dump());
             fs::create_symlink(elsewhere / "status.json", status);
         },
         false, elsewhere / "status.json"},
        {"a link to a folder",
         [&] {
             test::writeFile(elsewhere / "notes.txt", "the user's");
             fs::create_directory_symlink(elsewhere, status);
         },
         false, elsewhere / "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        bus.clearStatus(VexoSuiteApp::vexoKesra);
        // symlink_status sees a link itself, dangling or not, so the check is on what stands at
        // the path, not on its target.
        EXPECT_EQ(fs::exists(fs::symlink_status(status)), !c.removed);
        // An empty `kept` means the case has no file to check.
        EXPECT_TRUE(c.kept.empty() || fs::is_regular_file(c.kept));
        std::error_code ignored;
        fs::remove_all(status, ignored);
        fs::remove_all(elsewhere, ignored);
    }

    // A tile is removed under the same rule.
    fs::create_directories(bus.tileFile(VexoSuiteApp::vexoKesra));
    bus.clearLiveTile(VexoSuiteApp::vexoKesra);
    EXPECT_TRUE(fs::is_directory(bus.tileFile(VexoSuiteApp::vexoKesra)));

    if (!test::canChangeUser()) GTEST_SKIP() << "needs root to give a file to another user";
    bus.publishKesraStatus(kesra());
    // Gives the published regular file to `nobody`; clearing must then leave it, because it is no
    // longer the user's own.
    ASSERT_EQ(::chown(status.c_str(), test::nobodyUser, test::nobodyUser), 0);
    bus.clearStatus(VexoSuiteApp::vexoKesra);
    EXPECT_TRUE(fs::is_regular_file(status)) << "another user's file";
}

// Readers list fresh tiles by descending priority, then newest first. Melo (priority 5) leads,
// then Deck (1 s old) before Hush (4 s old), both priority 1. Weft comes last at priority 0, and
// Fader (60 s old) is past the 30 s limit.
TEST_F(VexoSuiteTelemetryBusTest, TilesComeFreshByPriorityThenNewestFirst) {
    bus.publishLiveTile(tile(VexoSuiteApp::vexoHush, test::kRecordNoon - 4s, 1), false);
    bus.publishLiveTile(tile(VexoSuiteApp::vexoDeck, test::kRecordNoon - 1s, 1), true);
    bus.publishLiveTile(tile(VexoSuiteApp::vexoMelo, test::kRecordNoon - 9s, 5), false);
    bus.publishLiveTile(tile(VexoSuiteApp::vexoFader, test::kRecordNoon - 60s, 9), false);  // stale
    // Only Deck's publish asked to announce, so exactly one post is expected.
    EXPECT_EQ(center.posted(), std::vector<Posted>{updated});
    test::writeFile(base / "LiveTiles/.hidden.json",
                    toJSON(tile(VexoSuiteApp::vexoSage, test::kRecordNoon, 99)).dump());
    test::writeFile(base / "LiveTiles/notes.txt", toJSON(tile(VexoSuiteApp::vexoSage, test::kRecordNoon, 99)).dump());
    test::writeFile(base / "LiveTiles/broken.JSON", "{");
    // ".JSON" files count (upper.JSON gives Weft). The hidden file and notes.txt carry priority-99
    // Sage tiles yet are skipped, and broken.JSON does not parse.
    test::writeFile(base / "LiveTiles/upper.JSON", toJSON(tile(VexoSuiteApp::vexoWeft, test::kRecordNoon, 0)).dump());

    std::vector<VexoSuiteApp> order;
    // The limit here is 30 s, so Melo at 9 s old is fresh while Fader at 60 s is not.
    for (const auto& t : bus.readLiveTiles(test::kRecordNoon, 30)) order.push_back(t.app);
    EXPECT_EQ(order, (std::vector<VexoSuiteApp>{VexoSuiteApp::vexoMelo, VexoSuiteApp::vexoDeck, VexoSuiteApp::vexoHush,
                                                VexoSuiteApp::vexoWeft}));

    // Without Melo, Deck leads as the newest priority-1 tile.
    bus.clearLiveTile(VexoSuiteApp::vexoMelo);
    EXPECT_EQ(bus.readLiveTiles(test::kRecordNoon, 30).front().app, VexoSuiteApp::vexoDeck);

    // A tile that can't be encoded writes and announces nothing.
    auto broken = tile(VexoSuiteApp::vexoReel, test::kRecordNoon, 1);
    broken.progress = std::numeric_limits<double>::infinity();
    bus.publishLiveTile(broken, true);
    EXPECT_FALSE(fs::exists(bus.tileFile(VexoSuiteApp::vexoReel)));
    EXPECT_EQ(center.posted().size(), 1u);
    // A bus whose base folder does not exist reads no tiles and does not fail.
    EXPECT_TRUE(VexoSuiteTelemetryBus(base / "none", center).readLiveTiles(test::kRecordNoon, 30).empty());
}

// Observers run only through the scheduled queue. Hover objects map to a target string, or to
// nullopt for "none" and for unknown names; matching is case-sensitive, since "Mini" gives
// nullopt.
TEST_F(VexoSuiteTelemetryBusTest, ObserversRunOnTheMainThread) {
    int updates = 0;
    std::vector<std::optional<std::string>> hovers;
    auto updateObservation = bus.observeTelemetryUpdates([&] { ++updates; });
    auto hoverObservation = bus.observeHushDockHover([&](const auto& target) { hovers.push_back(target); });

    VexoHushLiveStatus hush;
    hush.timestamp = test::kRecordNoon;
    hush.senderPID = test::kSelfPID;
    bus.publishHushStatus(hush, true);
    // Posts straight to the center, as another process would; each post queues one hover callback.
    for (const char* object : {"mini", "studio", "none", "Mini"})
        center.post(VexoSuiteTelemetryBus::hushDockHoverNotification, object);
    // A nullopt target is posted as the object "none", as the check on the last-but-one post
    // shows.
    bus.postHushDockHoverTarget(std::nullopt);
    bus.postHushDockHoverTarget("studio");
    EXPECT_EQ(center.posted().back(), (Posted{"com.morvane.suite.hushDockHover", "studio"}));
    // The last two posts are both hover notifications, because postHushDockHoverTarget was called
    // twice in a row.
    EXPECT_EQ(center.posted()[center.posted().size() - 2], (Posted{"com.morvane.suite.hushDockHover", "none"}));

    // All callbacks are still in `scheduled`; draining it below runs them in posting order.
    EXPECT_EQ(updates, 0) << "nothing runs before the main thread takes it";
    for (auto& call : scheduled) call();
    EXPECT_EQ(updates, 1);
    // Six hovers: the four direct posts map to "mini", "studio", nullopt and nullopt ("Mini" is
    // unknown), then the bus's own nullopt and "studio".
    EXPECT_EQ(hovers, (std::vector<std::optional<std::string>>{"mini", "studio", std::nullopt, std::nullopt,
                                                               std::nullopt, "studio"}));
}

// detectDockDropTarget picks "mini" or "studio" for a dragged rectangle, from where its centre
// lies or from how much of its area overlaps the mini rectangle; the cases pin the 22 % threshold
// and the edge cases.
TEST(VexoSuiteTelemetryBusDock, DropTargetTable) {
    using R = VexoScreenRect;
    // Rectangles read here as x, y, width, height: the mini spans 0–100 on both axes.
    const R mini{0, 0, 100, 100};
    const R studio{200, 0, 400, 400};
    struct Case {
        const char* what;
        R dragged;
        std::optional<R> mini;
        std::optional<R> studio;
        std::optional<std::string> expected;
    };
    // In the 22 % case the dragged rect spans x 50–150 and y 56–156, overlapping mini by 50 × 44
    // and studio by 30 × 100 (30 %), yet mini is expected. Moving down to y 58 gives 50 × 42 =
    // 2100, 21 %, and no target. The touching case has zero overlap, and its centre (125, 25) lies
    // outside.
    const Case cases[] = {
        {"centre inside mini", {40, 40, 20, 20}, mini, studio, "mini"},
        {"centre inside studio", {300, 100, 50, 50}, mini, studio, "studio"},
        // 50 × 44 = 2200 of 10000: exactly 22 % over mini, centre outside; also overlaps studio.
        {"22 % over mini wins over studio", {50, 56, 100, 100}, mini, R{120, 0, 400, 400}, "mini"},
        {"21 % over mini", {50, 58, 100, 100}, mini, std::nullopt, std::nullopt},
        {"no mini given", {40, 40, 20, 20}, std::nullopt, studio, std::nullopt},
        {"mini of 1 point", {0, 0, 20, 20}, R{5, 5, 1, 100}, std::nullopt, std::nullopt},
        {"dragged of 1 point", {40, 40, 1, 20}, mini, studio, std::nullopt},
        {"edges touching", {100, 0, 50, 50}, mini, std::nullopt, std::nullopt},
    };
    // A failure message names the case through `what`.
    for (const auto& c : cases) {
        EXPECT_EQ(VexoSuiteTelemetryBus::detectDockDropTarget(c.dragged, c.mini, c.studio), c.expected) << c.what;
    }
}

// Checks the summary's compact token and badge texts on swap and pool figures, and its totals with
// saturation at the int64 maximum.
TEST(VexoVirtualMemorySummary, TokensBadgesAndTexts) {
    const auto summary = [](std::int64_t swapTotal, std::int64_t swapUsed, std::int64_t pools = 0,
                            std::int64_t poolBytes = 0, std::int64_t poolUsed = 0) {
        // The placeholder starts from 16 GB of physical memory; each case overrides only the swap
        // and pool fields.
        VexoVirtualMemorySummary s = VexoVirtualMemorySummary::placeholder(16'000'000'000);
        s.swapTotalBytes = swapTotal;
        s.swapUsedBytes = swapUsed;
        s.activeDiskPoolCount = pools;
        s.diskPoolVirtualBytes = poolBytes;
        s.diskPoolActualDiskBytes = poolUsed;
        return s;
    };
    struct Case {
        VexoVirtualMemorySummary summary;
        const char* token;
        const char* badge;
    };
    // GB here is 10^9 bytes. The token shows used bytes, or the swap total when none is used: one
    // decimal below 10G (2.5G, 8.0G), none above (12G, 150G), M below 1G. The last case sums pool
    // and swap, 20 + 2 = 22G.
    const Case cases[] = {
        {summary(0, 0), "0G", ""},
        {summary(4'000'000'000, 2'500'000'000), "2.5G", "Swap 2.50 GB"},
        {summary(200'000'000'000, 150'000'000'000), "150G", "Swap 150.00 GB"},
        {summary(1'000'000'000, 400'000'000), "400M", "Swap 400.0 MB"},
        {summary(8'000'000'000, 0), "8.0G", "Swap 0 B / 8.00 GB"},
        {summary(12'000'000'000, 0), "12G", "Swap 0 B / 12.00 GB"},
        {summary(2'000'000'000, 0, 1, 20'000'000'000), "22G", "Pool 20.00 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.summary.compactVirtualUsedToken(), c.token);
        EXPECT_EQ(c.summary.compactBadgeText(), c.badge);
    }
    const auto empty = summary(0, 0);
    EXPECT_EQ(empty.virtualSpaceUsageText(), "0 B");
    EXPECT_EQ(empty.virtualUsedPercent(), 0);
    EXPECT_FALSE(empty.isAnyVirtualMemoryActive());

    auto full = summary(4'000'000'000, 1'000'000'000, 1, 6'000'000'000, 1'000'000'000);
    full.mountedRAMDiskCount = 1;
    full.ramDiskTotalBytes = 2'000'000'000;
    full.physicalUsedBytes = 20'000'000'000;
    // Allocated: swap 4 + pool 6 + RAM disk 2 = 12 GB. Used: swap 1 + pool 1 + RAM disk 2 = 4 GB.
    EXPECT_EQ(full.totalVirtualAllocatedBytes(), 12'000'000'000);
    EXPECT_EQ(full.totalVirtualUsedBytes(), 4'000'000'000);
    EXPECT_EQ(full.virtualSpaceUsageText(), "4.00 GB / 12.00 GB");
    EXPECT_EQ(full.compactBadgeText(), "Pool 6.00 GB + RAMDisk 2.00 GB + Swap 1.00 GB");
    // 20 GB used of 16 GB physical would be 125 %; the percentage is limited to 100.
    EXPECT_EQ(full.physicalUsedPercent(), 100);  // limited
    // Physical 16 GB plus 12 GB allocated virtual gives 28 GB.
    EXPECT_EQ(full.totalEffectiveMemoryCapacityBytes(), 28'000'000'000);

    // Maximum int64 figures make the sums saturate instead of overflowing.
    auto huge = full;
    huge.diskPoolVirtualBytes = std::numeric_limits<std::int64_t>::max();
    huge.physicalTotalBytes = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(huge.totalVirtualAllocatedBytes(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(huge.totalEffectiveMemoryCapacityBytes(), std::numeric_limits<std::int64_t>::max());
}

/// A /proc and /sys tree for the system path, and the folders of the pool scan.
class VirtualMemorySummaryTest : public ::testing::Test {
protected:
    // Builds a fake system root with meminfo, swaps and pressure files. The swap device resolves
    // through dev/mapper to dm-0, whose dm uuid marks it as dm-crypt.
    VirtualMemorySummaryTest() {
        // Swap 8'000'000 kB total and 7'000'000 kB free give 1'000'000 kB used. Anon pages are
        // 2'000'000 + 1'000'000 kB; wired is 4096 + 100'000 kB; zswap is 40'960 kB.
        test::writeFile(root / "proc/meminfo",
                        "MemTotal:       16000000 kB\nActive(anon):    2000000 kB\nInactive(anon):  1000000 kB\n"
                        "Active(file):    3000000 kB\nInactive(file):  1000000 kB\nUnevictable:        4096 kB\n"
                        "SUnreclaim:       100000 kB\nZswap:             40960 kB\nSwapTotal:       8000000 kB\n"
                        "SwapFree:        7000000 kB\n");
        // /proc/swaps lists one partition through the /dev/mapper link set up below.
        test::writeFile(root / "proc/swaps",
                        "Filename\tType\tSize\tUsed\tPriority\n/dev/mapper/cryptswap partition 8000000 1000000 -2\n");
        test::writeFile(
            root / "proc/pressure/memory",
            "some avg10=12.00 avg60=1.00 avg300=0.00 total=1\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
        fs::create_directories(root / "dev/mapper");
        // A relative link, like the kernel's own, that leads to the dm-0 entry whose uuid is
        // checked.
        fs::create_symlink("../dm-0", root / "dev/mapper/cryptswap");
        test::writeFile(root / "sys/block/dm-0/dm/uuid", "CRYPT-LUKS2-0123-cryptswap\n");
        // Physical total comes from machine facts, not MemTotal: 16'384'000'000 here against
        // 16'000'000 kB in meminfo.
        machine.memoryBytes = 16'384'000'000;
    }

    /// `source`: where the bus reads the system figures itself (none: every figure comes from the caller).
    VexoSuiteTelemetryBus bus(platform::VirtualMemoryStatistics* source) {
        // Builds a bus whose pool folders live under `folders`. Volume capacities come from the
        // `capacities` map, keyed by the volume folder's name; unknown volumes give nullopt.
        return VexoSuiteTelemetryBus{base.path(),
                                     center,
                                     {},
                                     VexoSuiteTelemetryBus::SystemMemory{
                                         &machine, source, folders / "Caches", folders / "Support", folders / "Volumes",
                                         [this](const fs::path& volume) {
                                             // Looks up by the last path component only, so
                                             // "Volumes/Alpha" finds capacities["Alpha"].
                                             return capacities.contains(volume.filename().string())
                                                        ? std::optional(capacities.at(volume.filename().string()))
                                                        : std::nullopt;
                                         }}};
    }
    // The usual bus, reading the fake procfs through `statistics`.
    VexoSuiteTelemetryBus bus() { return bus(&statistics); }

    test::TempDir root;
    test::TempDir base;
    test::TempDir folders;
    platform::FakeDistributedNotificationCenter center;
    platform::FakeMachineFacts machine;
    platform::LinuxVirtualMemoryStatistics statistics{platform::SysRoot(root.path())};
    std::map<std::string, VexoSuiteTelemetryBus::VolumeCapacity> capacities;
};

// Reads the fixture's procfs and checks each figure, then varies the swap, dm uuid and pressure
// files to cover unencrypted swap, critical and missing pressure, and a root with nothing in it.
TEST_F(VirtualMemorySummaryTest, SystemFiguresFromProcfs) {
    const auto summary = bus().readVirtualMemorySummary(test::kRecordNoon);
    // From machine facts, not meminfo's MemTotal.
    EXPECT_EQ(summary.physicalTotalBytes, 16'384'000'000);
    // 8'000'000 kB × 1024 = 8'192'000'000 bytes.
    EXPECT_EQ(summary.swapTotalBytes, 8'192'000'000);
    // (8'000'000 − 7'000'000) kB × 1024 = 1'024'000'000 bytes.
    EXPECT_EQ(summary.swapUsedBytes, 1'024'000'000);
    // The swap device resolves to dm-0, whose uuid begins with "CRYPT-".
    EXPECT_TRUE(summary.swapEncrypted);
    // A "some" avg10 of 12.00 with "full" at zero gives warning.
    EXPECT_EQ(summary.pressureLevel, "warning");
    EXPECT_FALSE(summary.isVexoMemraRunning);
    EXPECT_EQ(summary.swapFileCount, 0);
    // app (anon) + wired (unevictable + unreclaimable slab) + compressed (zswap), in whole pages.
    const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    const auto bytes = [&](std::int64_t kib) { return kib * 1024 / page * page; };
    EXPECT_EQ(summary.compressedBytes, bytes(40960));
    // Each part is rounded down to whole pages separately, which is why the expected value applies
    // `bytes` to each sum before adding.
    EXPECT_EQ(summary.physicalUsedBytes, bytes(3'000'000) + bytes(104'096) + bytes(40960));
    // 1.024 GB of swap used gives the one-decimal token "1.0G"; the badge's "1.02 GB" is the same
    // bytes in decimal GB.
    EXPECT_EQ(summary.compactVirtualUsedToken(), "1.0G");
    EXPECT_EQ(summary.compactBadgeText(), "Swap 1.02 GB");

    // A swap file, or a device-mapper device that isn't dm-crypt, is not encrypted swap.
    test::writeFile(root / "proc/swaps", "Filename\tType\tSize\tUsed\tPriority\n/swapfile file 8000000 0 -2\n");
    EXPECT_FALSE(bus().readVirtualMemorySummary(test::kRecordNoon).swapEncrypted);
    // A dm device whose uuid is not a dm-crypt one ("LVM-") is not encrypted.
    test::writeFile(root / "proc/swaps", "Filename\tType\tSize\tUsed\tPriority\n/dev/dm-0 partition 8 0 -2\n");
    test::writeFile(root / "sys/block/dm-0/dm/uuid", "LVM-abc\n");
    EXPECT_FALSE(bus().readVirtualMemorySummary(test::kRecordNoon).swapEncrypted);

    // Pressure: "full" stalls make it critical; no pressure file reads normal.
    test::writeFile(
        root / "proc/pressure/memory",
        "some avg10=30.00 avg60=1.00 avg300=0.00 total=1\nfull avg10=15.00 avg60=0.00 avg300=0.00 total=0\n");
    // A "full" avg10 of 15.00 turns the level critical.
    EXPECT_EQ(bus().readVirtualMemorySummary(test::kRecordNoon).pressureLevel, "critical");
    const auto summaryOf = [&](platform::LinuxVirtualMemoryStatistics& source) {
        return VexoSuiteTelemetryBus{base.path(), center, {}, {&machine, &source, {}, {}, {}, {}}}
            .readVirtualMemorySummary(test::kRecordNoon);
    };
    fs::remove(root / "proc/pressure/memory");
    platform::LinuxVirtualMemoryStatistics withoutPressure{platform::SysRoot(root.path())};
    // A fresh statistics object over the same root, now without the pressure file, reads normal.
    EXPECT_EQ(summaryOf(withoutPressure).pressureLevel, "normal");

    // Nothing to read: physical memory only, no swap, encrypted, normal.
    platform::LinuxVirtualMemoryStatistics none{platform::SysRoot(root / "missing")};
    // A root with no files gives exactly the placeholder for the machine's memory.
    EXPECT_EQ(summaryOf(none), VexoVirtualMemorySummary::placeholder(16'384'000'000));
}

// Scans the cache pool folder and a custom folder named in the config for sparse bundles. Only
// bundles with a mounted volume of nonzero capacity count, and a name found in both folders counts
// once.
TEST_F(VirtualMemorySummaryTest, PoolScanCountsMountedBundlesOnce) {
    test::writeFile(root / "proc/meminfo", "MemTotal: 16000000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n");
    // The bundle extension matches case-insensitively, so Empty.SparseBundle is a candidate; its
    // volume's {0, 0} capacity keeps it out.
    fs::create_directories(folders / "Caches/VexoMemra/Pools/Alpha.sparsebundle");
    fs::create_directories(folders / "Caches/VexoMemra/Pools/Empty.SparseBundle");
    // The hidden bundle is skipped although a "Hidden" volume with capacity exists.
    fs::create_directories(folders / "Caches/VexoMemra/Pools/.Hidden.sparsebundle");
    fs::create_directories(folders / "Caches/VexoMemra/Pools/Unmounted.sparsebundle");
    fs::create_directories(folders / "Custom/Alpha.sparsebundle");
    fs::create_directories(folders / "Custom/Beta.sparsebundle");
    test::writeFile(folders / "Support/VexoMemra/config.json",
                    R"({"customPoolDirectory": ")" + (folders / "Custom").string() + R"("})");
    for (const char* volume : {"Alpha", "Beta", "Empty", "Hidden"})
        fs::create_directories(folders / "Volumes" / volume);
    // Capacity is {total, available}: Alpha uses 10 − 4 = 6 GB of 10 GB.
    capacities["Alpha"] = {10'000'000'000, 4'000'000'000};
    // Beta's available exceeds its total, so its used figure is 0.
    capacities["Beta"] = {2'000'000'000, 3'000'000'000};  // more available than total: used 0
    // A zero-capacity volume does not count as mounted.
    capacities["Empty"] = {0, 0};
    capacities["Hidden"] = {1'000'000'000, 0};

    const auto summary = bus().readVirtualMemorySummary(test::kRecordNoon);
    EXPECT_EQ(summary.mountedSparseDiskCount, 2);
    EXPECT_EQ(summary.sparseDiskNames, (std::vector<std::string>{"Alpha", "Beta"}));
    // Virtual: Alpha 10 + Beta 2 = 12 GB.
    EXPECT_EQ(summary.sparseDiskVirtualBytes, 12'000'000'000);
    // Actual: Alpha 6 + Beta 0 = 6 GB, which the token shows as "6.0G".
    EXPECT_EQ(summary.sparseDiskActualBytes, 6'000'000'000);
    EXPECT_EQ(summary.compactBadgeText(), "vDisk 12.00 GB");
    EXPECT_EQ(summary.compactVirtualUsedToken(), "6.0G");

    // A blank custom folder is ignored.
    test::writeFile(folders / "Support/VexoMemra/config.json", R"({"customPoolDirectory": " \n"})");
    // A custom folder of whitespace only is ignored, leaving just the cache pool's Alpha.
    EXPECT_EQ(bus().readVirtualMemorySummary(test::kRecordNoon).sparseDiskNames, std::vector<std::string>{"Alpha"});
}

// A fresh Memra status supplies Memra-only figures (swap files, pools, RAM disks, frozen PIDs) and
// skips the pool scan. Unknown or smaller figures fall back to the system's. At +19 s the status
// is stale and the summary is the system's, with the pool scan made.
TEST_F(VirtualMemorySummaryTest, AFreshMemraStatusTakesPrecedence) {
    auto status = memra(test::kRecordNoon);
    status.physicalTotalBytes = 0;  // → the system's figure
    status.swapUsedBytes = 10;      // below the system's 1.024 GB → the system's figure
    auto writer = bus();
    writer.publishMemraStatus(status, false);
    fs::create_directories(folders / "Caches/VexoMemra/Pools/Alpha.sparsebundle");
    fs::create_directories(folders / "Volumes/Alpha");
    capacities["Alpha"] = {10'000'000'000, 4'000'000'000};

    // At +18 s the status is still within the summary's limit; at +19 s below it is not.
    const auto fresh = bus().readVirtualMemorySummary(test::kRecordNoon + 18s);
    EXPECT_TRUE(fresh.isVexoMemraRunning);
    EXPECT_EQ(fresh.physicalTotalBytes, 16'384'000'000);
    // 9 GB used comes from the status, while the total of 0 fell back to machine facts.
    EXPECT_EQ(fresh.physicalUsedBytes, 9'000'000'000);
    EXPECT_EQ(fresh.swapTotalBytes, 8'192'000'000);
    // The status's 10 bytes are below the system's 1.024 GB, so the system's figure is kept.
    EXPECT_EQ(fresh.swapUsedBytes, 1'024'000'000);
    EXPECT_EQ(fresh.swapFileCount, 2);
    EXPECT_FALSE(fresh.swapEncrypted);
    EXPECT_EQ(fresh.pressureLevel, "warning");
    EXPECT_EQ(fresh.diskPoolNames, std::vector<std::string>{"Pool A"});
    EXPECT_EQ(fresh.ramDiskTotalBytes, 4'000'000'000);
    EXPECT_EQ(fresh.frozenPIDs, (std::vector<std::int32_t>{501, 502}));
    // Alpha's bundle and volume exist, yet a fresh status suppresses the scan.
    EXPECT_EQ(fresh.mountedSparseDiskCount, 0) << "the pool scan is not made";

    // Stale: the Memra-only counts drop to zero and the pool scan finds Alpha.
    const auto stale = bus().readVirtualMemorySummary(test::kRecordNoon + 19s);
    EXPECT_FALSE(stale.isVexoMemraRunning);
    EXPECT_EQ(stale.swapFileCount, 0);
    EXPECT_EQ(stale.activeDiskPoolCount, 0);
    EXPECT_EQ(stale.mountedRAMDiskCount, 0);
    EXPECT_EQ(stale.sparseDiskNames, std::vector<std::string>{"Alpha"});
}

// A bus without a statistics source, given a reading taken beforehand, must match a bus that reads
// the same fake procfs itself, with and without a Memra status.
TEST_F(VirtualMemorySummaryTest, AReadingTheCallerTookGivesTheSameSummaryAsTheBusReadingItself) {
    // As a sample hands its own reading on: the summary is the one the bus makes from that reading,
    // with or without the sibling's status, pools included; the bus reads no statistics of its own.
    fs::create_directories(folders / "Caches/VexoMemra/Pools/Alpha.sparsebundle");
    fs::create_directories(folders / "Volumes/Alpha");
    capacities["Alpha"] = {10'000'000'000, 4'000'000'000};
    const auto reading = statistics.read();
    const auto handedOn = bus(nullptr);
    // Both buses see the same fixture files, so the summaries must be equal field for field.
    EXPECT_EQ(handedOn.readVirtualMemorySummary(std::nullopt, reading), bus().readVirtualMemorySummary(std::nullopt));
    auto status = memra(test::kRecordNoon);
    status.physicalTotalBytes = 0;
    status.swapUsedBytes = 10;
    EXPECT_EQ(handedOn.readVirtualMemorySummary(status, reading), bus().readVirtualMemorySummary(status));
    EXPECT_EQ(handedOn.readVirtualMemorySummary(std::nullopt, reading).swapUsedBytes, 1'024'000'000);
    EXPECT_EQ(handedOn.readVirtualMemorySummary(status, reading).swapUsedBytes, 1'024'000'000);
    // A reading without statistics gives the figures of a failed query, as the bus's own would.
    platform::LinuxVirtualMemoryStatistics none{platform::SysRoot(root / "missing")};
    // An empty Reading matches a bus whose statistics source finds no files.
    EXPECT_EQ(handedOn.readVirtualMemorySummary(std::nullopt, platform::VirtualMemoryStatistics::Reading{}),
              bus(&none).readVirtualMemorySummary(std::nullopt));
}

/// The figures of `free -b`: memory total, swap total and swap used.
std::optional<std::array<std::int64_t, 3>> freeFigures() {
    // Runs `free -b` and parses the first number after "Mem:" and the first two after "Swap:". Any
    // failure to run, a nonzero exit or a missing line gives nullopt.
    FILE* pipe = ::popen("free -b", "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    // A nonzero exit status counts as a failure even when some text was read.
    if (::pclose(pipe) != 0) return std::nullopt;
    std::array<std::int64_t, 3> figures{};
    long long memTotal = 0, swapTotal = 0, swapUsed = 0;
    const auto mem = text.find("Mem:");
    const auto swap = text.find("Swap:");
    // Each sscanf must fill every field it asks for, so partial lines are rejected.
    if (mem == std::string::npos || swap == std::string::npos ||
        std::sscanf(text.c_str() + mem, "Mem: %lld", &memTotal) != 1 ||
        std::sscanf(text.c_str() + swap, "Swap: %lld %lld", &swapTotal, &swapUsed) != 2) {
        return std::nullopt;
    }
    figures = {memTotal, swapTotal, swapUsed};
    return figures;
}

// Compares the bus's default-source summary with `free -b` on the real machine. Swap use can
// change between readings, so a match with the figures read just before or just after counts. Up
// to five tries are made, and only the last asserts.
TEST(VexoVirtualMemorySummaryOnThisMachine, AgreesWithFree) {
    test::TempDir base;
    platform::FakeDistributedNotificationCenter center;
    const VexoSuiteTelemetryBus bus{base.path(), center};
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto before = freeFigures();
        ASSERT_TRUE(before) << "free -b did not run";
        const auto summary = bus.readVirtualMemorySummary(std::chrono::system_clock::now());
        const auto after = freeFigures();
        const std::array<std::int64_t, 3> ours{summary.physicalTotalBytes, summary.swapTotalBytes,
                                               summary.swapUsedBytes};
        // Any exact match against either snapshot ends the test as passed.
        if (ours == *before || ours == *after) return;
        // On the fifth try, the summary is checked against the later snapshot so that the failure
        // shows the figures.
        if (attempt == 4) {
            EXPECT_EQ(ours, *after);
        }
    }
}

}  // namespace
}  // namespace vexo
