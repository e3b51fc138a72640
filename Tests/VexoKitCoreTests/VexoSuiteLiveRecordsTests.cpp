/*
 * Tests the live status records that applications publish: JSON round trips, optional fields,
 * clamping and derived values, and freshness by age and sender PID. Factories named make and
 * limited() clamp counts, fractions and volumes, while decoding mostly keeps values as written;
 * focus and task statuses are the exception, filling defaults and clamping on decode. Encoding
 * rejects non-finite numbers, and timestamps are read with any zone offset but only in whole
 * seconds, then written in UTC. A record is fresh when it is within the age limit and its sender
 * PID still exists, even when that process belongs to another user.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>

#include "Support/ChildProcess.hpp"
#include "VexoKit/System/VexoDeckLiveStatus.hpp"
#include "VexoKit/System/VexoFaderLiveStatus.hpp"
#include "VexoKit/System/VexoHaltLiveStatus.hpp"
#include "VexoKit/System/VexoHushLiveStatus.hpp"
#include "VexoKit/System/VexoKesraLiveStatus.hpp"
#include "VexoKit/System/VexoLiveActivityTile.hpp"
#include "VexoKit/System/VexoMeloLiveStatus.hpp"
#include "VexoKit/System/VexoMemraLiveStatus.hpp"
#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKitCoreTests/SuiteRecordsTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
// Quiet NaN, used to check how limits and encoders treat non-finite input.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

template <class T>
T roundTrip(const T& value) {
    // Goes through text and back, so the check covers the serialized form, not just the Json tree.
    return fromJSON<T>(Json::parse(toJSON(value).dump()));
}

VexoMemraOffloadLiveProgress progress() {
    // A progress value with every field set, reused by the Memra status and the progress JSON
    // test.
    return VexoMemraOffloadLiveProgress::make(test::kRecordNoon, true, false, 2, 4, 0.5, "Freezing", "Donduruluyor",
                                              "2 apps", "2 uygulama", 1'000, 4'000, {"Safari", "Mail"}, "warning");
}

VexoMemraLiveStatus memraStatus() {
    // A full Memra status carrying offload progress, so its round trip covers the nested record.
    return {test::kRecordNoon,
            test::kSelfPID,
            16'000'000'000,
            9'000'000'000,
            1'000'000'000,
            56.25,
            2'000'000'000,
            500'000'000,
            2,
            true,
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
            progress()};
}

TEST(VexoSuiteLiveRecords, KesraStatusLeavesAbsentOptionalsOut) {
    VexoKesraLiveStatus status{test::kRecordNoon, test::kSelfPID, 12.5,         3,     41.0, 0,         std::nullopt,
                               std::nullopt,      std::nullopt,   std::nullopt, 18.25, 92,   "nominal", std::nullopt};
    const Json json = toJSON(status);
    // The five optionals left empty here add no keys.
    EXPECT_EQ(json.size(), 9u);  // eight required keys and the system power
    for (const char* key : {"cpuTempCelsius", "gpuTempCelsius", "socTempCelsius", "fanMaxRPM", "nvmeHealthPercent"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    // Absent optionals round-trip back to absent.
    EXPECT_EQ(roundTrip(status), status);

    status.cpuTempCelsius = 61.5;
    status.gpuTempCelsius = 55;
    status.socTempCelsius = 58;
    status.fanMaxRPM = 2400;
    status.nvmeHealthPercent = 97;
    // Each filled optional adds a key: 9 + 5 = 14.
    EXPECT_EQ(toJSON(status).size(), 14u);
    EXPECT_EQ(roundTrip(status), status);

    // Headline temperature: CPU, then SoC, then GPU.
    EXPECT_EQ(status.headlineTempCelsius(), 61.5);
    // Without a CPU reading the SoC one is next (58), and without both the GPU one (55).
    status.cpuTempCelsius.reset();
    EXPECT_EQ(status.headlineTempCelsius(), 58);
    status.socTempCelsius.reset();
    EXPECT_EQ(status.headlineTempCelsius(), 55);

    status.cpuTotalPercent = nan;
    // A NaN in a required number makes encoding throw.
    EXPECT_THROW(toJSON(status), JSONEncodingError);
}

TEST(VexoSuiteLiveRecords, MemraStatusAndItsOffloadProgress) {
    const auto status = memraStatus();
    EXPECT_EQ(roundTrip(status), status);
    EXPECT_TRUE(status.hasVirtualDiskExpansion());
    EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), 20'000'000'000);  // RAM disks are not part of it
    EXPECT_EQ(status.totalVirtualDiskActualBytes(), 3'000'000'000);

    VexoMemraLiveStatus huge = status;
    // The int64 maximum plus 5 saturates at the maximum instead of overflowing.
    huge.diskPoolVirtualBytes = std::numeric_limits<std::int64_t>::max();
    huge.sparseDiskVirtualBytes = 5;
    EXPECT_EQ(huge.totalVirtualPoolCapacityBytes(), std::numeric_limits<std::int64_t>::max());

    Json json = toJSON(status);
    // A null and a missing offloadProgress both decode as absent, while a missing frozenPIDs
    // throws.
    json["offloadProgress"] = nullptr;
    EXPECT_EQ(fromJSON<VexoMemraLiveStatus>(json).offloadProgress, std::nullopt);
    json.erase("offloadProgress");
    EXPECT_EQ(fromJSON<VexoMemraLiveStatus>(json).offloadProgress, std::nullopt);
    json.erase("frozenPIDs");
    EXPECT_THROW(fromJSON<VexoMemraLiveStatus>(json), JSONDecodingError);

    VexoMemraLiveStatus broken = status;
    broken.usedPercent = std::numeric_limits<double>::infinity();
    EXPECT_THROW(toJSON(broken), JSONEncodingError);
}

// make clamps totalSteps to at least 1 and fractionCompleted into 0 to 1, with NaN becoming 0;
// decoding keeps the raw values.
TEST(VexoSuiteLiveRecords, OffloadProgressLimitsOnlyWhenBuilt) {
    const auto make = [](std::int64_t steps, double fraction) {
        return VexoMemraOffloadLiveProgress::make(test::kRecordNoon, true, false, 1, steps, fraction, "", "", "", "", 0,
                                                  0, {}, "");
    };
    EXPECT_EQ(make(0, 0.5).totalSteps, 1);
    EXPECT_EQ(make(-3, 0.5).totalSteps, 1);
    EXPECT_EQ(make(4, -0.2).fractionCompleted, 0);
    EXPECT_EQ(make(4, 1.7).fractionCompleted, 1);
    EXPECT_EQ(make(4, nan).fractionCompleted, 0);

    Json json = toJSON(progress());
    // 14 keys with every progress field present.
    EXPECT_EQ(json.size(), 14u);
    json["totalSteps"] = 0;
    json["fractionCompleted"] = 1.7;
    const auto decoded = fromJSON<VexoMemraOffloadLiveProgress>(json);
    EXPECT_EQ(decoded.totalSteps, 0);
    EXPECT_EQ(decoded.fractionCompleted, 1.7);
    json.erase("livePressure");
    EXPECT_THROW(fromJSON<VexoMemraOffloadLiveProgress>(json), JSONDecodingError);
}

// An absent profile name is left out of the JSON, a null one reads as absent and unknown keys are
// ignored. Wrong types, formats and missing keys throw.
TEST(VexoSuiteLiveRecords, HaltStatusStrictDecoding) {
    const VexoHaltLiveStatus status{test::kRecordNoon, test::kSelfPID, 300, 1, 2, {"Xcode"}, 1,
                                    {900, 901},        std::nullopt,   0,   12};
    Json json = toJSON(status);
    EXPECT_FALSE(json.contains("activeFocusProfileName"));
    EXPECT_EQ(roundTrip(status), status);
    json["activeFocusProfileName"] = nullptr;
    json["unknown"] = true;
    EXPECT_EQ(fromJSON<VexoHaltLiveStatus>(json), status);

    auto reordered = status;
    reordered.autoFrozenPIDs = {901, 900};
    // The order of autoFrozenPIDs counts for equality.
    EXPECT_NE(reordered, status);

    struct Case {
        const char* what;
        const char* key;
        Json value;
    };
    // Each case breaks one key of an otherwise valid record.
    const Case broken[] = {
        {"fractional timestamp", "timestamp", "2026-12-12T12:00:00.250Z"},
        {"no zone", "timestamp", "2026-12-12T12:00:00"},
        {"PID beyond 32 bits", "senderPID", 3'000'000'000LL},
        {"text for a count", "totalProcessCount", "300"},
        {"fraction for a count", "problematicCount", 2.5},
    };
    for (const auto& c : broken) {
        Json bad = toJSON(status);
        bad[c.key] = c.value;
        EXPECT_THROW(fromJSON<VexoHaltLiveStatus>(bad), JSONDecodingError) << c.what;
    }
    Json missing = toJSON(status);
    missing.erase("listeningPortCount");
    EXPECT_THROW(fromJSON<VexoHaltLiveStatus>(missing), JSONDecodingError);
    Json otherZone = toJSON(status);
    otherZone["timestamp"] = "2026-12-12T14:00:00+02:00";  // a zone designator like "Z"
    EXPECT_EQ(fromJSON<VexoHaltLiveStatus>(otherZone), status);
}

// Fader items clamp volume and level in make but keep the decoded volume as written. Music
// progress is elapsed over duration, clamped.
TEST(VexoSuiteLiveRecords, MixerAndMusicLimitsAndDerivedValues) {
    // Volume 2.5 clamps to 2 and -1 to 0; a NaN level becomes 0.
    EXPECT_EQ(VexoFaderAudioAppItem::make("a", "b", "c", true, false, 2.5, 0.1f).volume, 2);
    EXPECT_EQ(VexoFaderAudioAppItem::make("a", "b", "c", true, false, -1, 0.1f).volume, 0);
    EXPECT_EQ(VexoFaderAudioAppItem::make("a", "b", "c", true, false, 1, std::nanf("")).rmsLevel, 0);
    const auto channel = [](bool playing, bool muted) {
        return VexoFaderAudioAppItem::make("id", "com.x", "X", playing, muted, 1, 0.25f);
    };
    auto fader = VexoFaderLiveStatus::make(
        test::kRecordNoon, test::kSelfPID, 1.3, "Speakers",
        {channel(true, false), channel(true, true), channel(false, true), channel(false, false)});
    // A master volume of 1.3 clamps to 1.
    EXPECT_EQ(fader.masterVolume, 1);
    // Of four channels, only the one playing and not muted is active; two are muted.
    EXPECT_EQ(fader.activePlayingCount(), 1);
    EXPECT_EQ(fader.mutedCount(), 2);
    EXPECT_EQ(roundTrip(fader), fader);
    fader.channels.clear();
    EXPECT_EQ(fader.activePlayingCount(), 0);
    EXPECT_EQ(fader.mutedCount(), 0);

    Json item = toJSON(channel(true, false));
    item["volume"] = 2.5;  // read as written
    EXPECT_EQ(fromJSON<VexoFaderAudioAppItem>(item).volume, 2.5);
    // 1e300, far beyond float range, is refused rather than read.
    item["rmsLevel"] = 1e300;
    EXPECT_THROW(fromJSON<VexoFaderAudioAppItem>(item), JSONDecodingError);

    const auto melo = [](double elapsed, double duration) {
        return VexoMeloLiveStatus::make(test::kRecordNoon, test::kSelfPID, "t", "a", "b", "Hi-Res", true, elapsed,
                                        duration, 0.5);
    };
    // A zero duration gives 0, 90 of 60 clamps to 1, and 30 of 120 is 0.25.
    EXPECT_EQ(melo(30, 0).progress(), 0);
    EXPECT_EQ(melo(90, 60).progress(), 1);
    EXPECT_EQ(melo(30, 120).progress(), 0.25);
    // A NaN duration and a negative elapsed time both become 0.
    EXPECT_EQ(melo(-4, nan).durationSeconds, 0);
    EXPECT_EQ(melo(-4, 10).elapsedSeconds, 0);
    EXPECT_EQ(roundTrip(melo(30, 120)), melo(30, 120));
    Json music = toJSON(melo(30, 120));
    music.erase("qualityBadge");
    EXPECT_THROW(fromJSON<VexoMeloLiveStatus>(music), JSONDecodingError);
}

// A record with only timestamp and senderPID decodes with defaults. Out-of-range values are
// clamped on decode, a null isRunning reads as false, and a string throws.
TEST(VexoSuiteLiveRecords, FocusAndTaskStatusesReadLeniently) {
    const Json bare = {{"timestamp", "2026-12-12T12:00:00Z"}, {"senderPID", 77}};
    const auto hush = fromJSON<VexoHushLiveStatus>(bare);
    VexoHushLiveStatus expectedHush;
    expectedHush.timestamp = test::kRecordNoon;
    expectedHush.senderPID = 77;
    EXPECT_EQ(hush, expectedHush);
    EXPECT_EQ(hush.sessionModeRaw, "pomodoro25");
    EXPECT_EQ(hush.remainingSeconds, 1500);
    EXPECT_EQ(hush.progress(), 0);

    Json limits = bare;
    // Each of these values is out of range; the checks below show what each becomes on decode.
    limits["remainingSeconds"] = -5;
    limits["totalSeconds"] = 0;
    limits["focusScorePercent"] = 140;
    limits["isRunning"] = nullptr;
    const auto limited = fromJSON<VexoHushLiveStatus>(limits);
    EXPECT_EQ(limited.remainingSeconds, 0);
    EXPECT_EQ(limited.totalSeconds, 1);
    EXPECT_EQ(limited.focusScorePercent, 100);
    EXPECT_FALSE(limited.isRunning);
    // 0 remaining of a total of 1 gives progress 1.
    EXPECT_EQ(limited.progress(), 1);
    limits["isRunning"] = "yes";
    EXPECT_THROW(fromJSON<VexoHushLiveStatus>(limits), JSONDecodingError);
    EXPECT_EQ(roundTrip(limited), limited);

    const auto deck = fromJSON<VexoDeckLiveStatus>(bare);
    EXPECT_EQ(deck.dailyCapacityMinutes, 360);
    EXPECT_EQ(deck.nextBestTaskMinutes, 25);
    EXPECT_EQ(deck.miniPanelFrame, std::nullopt);
    EXPECT_FALSE(deck.isHushDockedInside);
    Json task = bare;
    task["dailyCapacityMinutes"] = 10;
    task["nextBestTaskMinutes"] = 2;
    task["overdueCount"] = -3;
    task["miniPanelFrame"] = {{"x", 10}, {"y", 20}, {"width", -20}, {"height", 50}};
    const auto limitedDeck = fromJSON<VexoDeckLiveStatus>(task);
    // Capacity 10 is raised to 30, next task 2 to 5, and overdue -3 to 0.
    EXPECT_EQ(limitedDeck.dailyCapacityMinutes, 30);
    EXPECT_EQ(limitedDeck.nextBestTaskMinutes, 5);
    EXPECT_EQ(limitedDeck.overdueCount, 0);
    EXPECT_EQ(limitedDeck.miniPanelFrame, (VexoScreenRect{10, 20, -20, 50}));  // frames are read as written
    EXPECT_EQ(roundTrip(limitedDeck), limitedDeck);
    task["miniPanelFrame"].erase("height");
    EXPECT_THROW(fromJSON<VexoDeckLiveStatus>(task), JSONDecodingError);

    // make clamps a negative width and a NaN height to 0, unlike decoding.
    EXPECT_EQ(VexoScreenRect::make(1, 2, -20, nan), (VexoScreenRect{1, 2, 0, 0}));
    for (const char* key : {"timestamp", "senderPID"}) {
        Json without = bare;
        without.erase(key);
        EXPECT_THROW(fromJSON<VexoHushLiveStatus>(without), JSONDecodingError) << key;
        EXPECT_THROW(fromJSON<VexoDeckLiveStatus>(without), JSONDecodingError) << key;
    }
}

// Every count passed negative or too high comes out clamped, and text fields pass through
// unchanged.
TEST(VexoSuiteLiveRecords, FocusAndTaskFactoriesApplyTheLimits) {
    const auto hush =
        VexoHushLiveStatus::make(test::kRecordNoon, test::kSelfPID, true, false, "deep50", -30, 0, "Write", "t1",
                                 "Task", std::nullopt, true, -1, -2, false, true, 140, -3, -4, -5.5, true);
    EXPECT_EQ(hush.remainingSeconds, 0);
    EXPECT_EQ(hush.totalSeconds, 1);
    EXPECT_EQ(hush.lockedAppsCount, 0);
    EXPECT_EQ(hush.blockedDomainsCount, 0);
    EXPECT_EQ(hush.focusScorePercent, 100);
    EXPECT_EQ(hush.completedSessionsToday, 0);
    EXPECT_EQ(hush.currentStreakDays, 0);
    EXPECT_EQ(hush.todayProductiveSeconds, 0);
    EXPECT_EQ(hush.sessionModeRaw, "deep50");
    EXPECT_EQ(hush.activeTaskTitle, "Task");
    EXPECT_TRUE(hush.isDockedInsideVexoDeck);
    // limited() of an already limited record changes nothing.
    EXPECT_EQ(hush, hush.limited());

    // Negative counts become 0, capacity 9 rises to 30 and next task 2 to 5, while the frame is
    // kept.
    const auto deck = VexoDeckLiveStatus::make(test::kRecordNoon, test::kSelfPID, -1, 3, -2, 1, -9, 10, "n1", "Next", 2,
                                               VexoScreenRect{0, 0, 300, 200}, std::nullopt, true);
    EXPECT_EQ(deck.openTodayCount, 0);
    EXPECT_EQ(deck.completedTodayCount, 3);
    EXPECT_EQ(deck.overdueCount, 0);
    EXPECT_EQ(deck.plannedMinutesToday, 0);
    EXPECT_EQ(deck.dailyCapacityMinutes, 30);
    EXPECT_EQ(deck.nextBestTaskMinutes, 5);
    EXPECT_EQ(deck.miniPanelFrame, (VexoScreenRect{0, 0, 300, 200}));
    EXPECT_EQ(deck, deck.limited());
}

// Fractional seconds, a missing zone and an offset without a colon are all rejected, as is a year
// beyond what Date holds.
TEST(VexoSuiteLiveRecords, StatusDatesTakeAnyZoneWhileTheyAreWrittenInUTC) {
    Json json = toJSON(VexoHaltLiveStatus{test::kRecordNoon, test::kSelfPID, 0, 0, 0, {}, 0, {}, std::nullopt, 0, 0});
    EXPECT_EQ(json["timestamp"], "2026-12-12T12:00:00Z");
    struct Case {
        const char* text;
        bool reads;
    };
    const Case cases[] = {
        {"2026-12-12T12:00:00Z", true},       {"2026-12-12T13:00:00+01:00", true},
        {"2026-12-12T06:30:00-05:30", true},  {"2026-12-12T12:00:00+00:00", true},
        {"2026-12-12T12:00:00.5Z", false},    {"2026-12-12T13:00:00.250+01:00", false},
        {"2026-12-12T12:00:00", false},       {"2026-12-12T12:00:00+0100", false},
        {"1700-01-01T00:00:00Z", true},       {"2400-01-01T00:00:00Z", false},  // beyond what a Date holds
    };
    for (const Case& c : cases) {
        json["timestamp"] = c.text;
        if (!c.reads) {
            EXPECT_THROW(fromJSON<VexoHaltLiveStatus>(json), JSONDecodingError) << c.text;
            EXPECT_THROW(fromJSON<VexoHushLiveStatus>(json), JSONDecodingError) << c.text;
            continue;
        }
        const auto status = fromJSON<VexoHaltLiveStatus>(json);
        // Reading must give the same instant as parseISO8601.
        EXPECT_EQ(status.timestamp, *parseISO8601(c.text)) << c.text;
        EXPECT_EQ(fromJSON<VexoHushLiveStatus>(json).timestamp, status.timestamp) << c.text;
        // Only inputs that name the fixed record time re-encode as its UTC text.
        if (status.timestamp == test::kRecordNoon) {
            EXPECT_EQ(toJSON(status)["timestamp"], "2026-12-12T12:00:00Z") << c.text;
        }
    }
    // A status of 1700 is read, and is simply not fresh (measured without overflow).
    json["timestamp"] = "1700-01-01T00:00:00Z";
    EXPECT_FALSE(fromJSON<VexoHaltLiveStatus>(json).isFresh(test::kRecordNoon, 18));
    // The span from Date::min to Date::max is measured without overflow; it exceeds 18 s but not
    // the largest double.
    EXPECT_FALSE(VexoSuiteFreshness::isWithinAge(Date::min(), Date::max(), 18));
    EXPECT_TRUE(VexoSuiteFreshness::isWithinAge(Date::min(), Date::max(), std::numeric_limits<double>::max()));
}

// Tile progress is clamped when built and kept as written when decoded. The symbol defaults from
// the application, and tone must match exactly.
TEST(VexoSuiteLiveRecords, TilesLimitProgressAndTakeTheirApplicationsSymbol) {
    using Tone = VexoLiveActivityTile::Tone;
    const auto tile = [](std::optional<double> progress, std::optional<std::string> symbol = std::nullopt) {
        return VexoLiveActivityTile::make(VexoSuiteApp::vexoHush, test::kRecordNoon, test::kSelfPID, "Focus", "Odak",
                                          "12:00", std::nullopt, progress, std::move(symbol), Tone::active, 3);
    };
    EXPECT_EQ(tile(1.4).progress, 1);
    EXPECT_EQ(tile(-0.1).progress, 0);
    EXPECT_EQ(tile(nan).progress, 0);
    EXPECT_EQ(tile(std::nullopt).progress, std::nullopt);
    // Neither an absent progress nor the derived id is written out.
    EXPECT_FALSE(toJSON(tile(std::nullopt)).contains("progress"));
    EXPECT_FALSE(toJSON(tile(std::nullopt)).contains("id"));
    // Without a symbol the tile takes its application's default; an explicit one wins.
    EXPECT_EQ(tile(0.5).symbolName, "moon.fill");
    EXPECT_EQ(tile(0.5, "timer").symbolName, "timer");
    // The id is the application's name.
    EXPECT_EQ(tile(0.5).id(), "VexoHush");
    EXPECT_EQ(roundTrip(tile(0.5)), tile(0.5));

    Json json = toJSON(tile(0.5));
    json["progress"] = 1.4;
    // Decoding keeps 1.4 instead of clamping it.
    EXPECT_EQ(fromJSON<VexoLiveActivityTile>(json).progress, 1.4);
    json["tone"] = "warning";
    EXPECT_EQ(fromJSON<VexoLiveActivityTile>(json).tone, Tone::warning);
    // Tone names are case-sensitive, and unknown ones throw.
    for (const char* tone : {"Warning", "alert"}) {
        json["tone"] = tone;
        EXPECT_THROW(fromJSON<VexoLiveActivityTile>(json), JSONDecodingError) << tone;
    }
}

TEST(VexoSuiteLiveRecords, FreshnessAgeAndSender) {
    VexoHaltLiveStatus status{test::kRecordNoon, test::kSelfPID, 0, 0, 0, {}, 0, {}, std::nullopt, 0, 0};
    // Exactly 18 s old is fresh; 18.5 s old is not.
    EXPECT_TRUE(status.isFresh(test::kRecordNoon + 18s, 18));
    EXPECT_FALSE(status.isFresh(test::kRecordNoon + 18500ms, 18));
    EXPECT_TRUE(status.isFresh(test::kRecordNoon - 10s, 18));  // stamped in the future
    EXPECT_FALSE(status.isFresh(test::kRecordNoon - 30s, 18));
    // A NaN age limit is never met.
    EXPECT_FALSE(status.isFresh(test::kRecordNoon, nan));

    // PID 0 never counts as a live sender.
    status.senderPID = 0;
    EXPECT_FALSE(status.isFresh(test::kRecordNoon, 18));

    // A process that has ended.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // The child is reaped before use, so its PID no longer names a waitable process.
    test::waitSucceeded(ended);
    status.senderPID = ended;
    EXPECT_FALSE(status.isFresh(test::kRecordNoon, 18));
    EXPECT_FALSE(VexoSuiteFreshness::isPIDAlive(ended));
}

TEST(VexoSuiteLiveRecords, ASenderOfAnotherUserCountsAsAlive) {
    if (!test::canChangeUser()) GTEST_SKIP() << "needs root to start a process of another user";
    test::NobodyProcess other;
    ASSERT_GT(other.pid(), 0);
    const VexoHaltLiveStatus status{test::kRecordNoon, other.pid(), 0, 0, 0, {}, 0, {}, std::nullopt, 0, 0};
    // Probed by a third, unprivileged user the null signal is refused with EPERM: still fresh.
    const pid_t probe = ::fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        // The probe drops to an unrelated uid and gid; exit 2 means the drop failed and exit 3
        // means kill did not fail with EPERM.
        if (::setgid(12345) != 0 || ::setuid(12345) != 0) ::_exit(2);
        if (::kill(other.pid(), 0) == 0 || errno != EPERM) ::_exit(3);
        ::_exit(status.isFresh(test::kRecordNoon + 5s, 18) ? 0 : 1);
    }
    EXPECT_TRUE(test::waitSucceeded(probe));
    // Fresh from this root process as well.
    EXPECT_TRUE(status.isFresh(test::kRecordNoon + 5s, 18));
}

}  // namespace
}  // namespace vexo
