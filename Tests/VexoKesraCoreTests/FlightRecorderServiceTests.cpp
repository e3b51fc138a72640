/*
 * FlightRecorderService records labelled runs. start fixes the label and a wall/steady clock
 * reading, ingest folds each snapshot into running figures, and stop closes them into a
 * FlightRecordingRun. That run is put first in the stored list and saved as a JSON array. The
 * fixture gives each service a ClockPair that reads now_, so tests can move time between samples.
 * The tests check the figures and when they are absent, the file format, label trimming and
 * cutting, size caps, how unreadable, undecodable or oversized files are set aside, save failures,
 * and that run times follow the steady clock.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "TelemetryFileTestSupport.hpp"
#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/FlightRecorderService.hpp"
#include "VexoKesraCore/Services/FlightRunComparison.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readFile;
using testing::writeFile;

// All sample and clock times are offsets from this instant.
const Date kFlightT0 = testing::sampleInstant();

SystemKesraSnapshot sampleAt(Date when) {
    return SystemKesraSnapshot::placeholder(when);
}

/// Both clocks at a wall time, for a wall clock that is never stepped.
ClockPair::Reading clocksAt(Date wall) {
    // Pairing a wall time with its mapped steady time keeps both clocks in step, so durations
    // equal wall-time differences.
    return {wall, testing::steadyAt(wall)};
}

/// The snapshot, taken at its timestamp.
FlightRecordingLiveState ingest(FlightRecorderService& service, const SystemKesraSnapshot& snapshot) {
    // The steady time passed is the snapshot's own timestamp, so each sample's dt is the
    // difference between timestamps.
    return service.ingest(snapshot, testing::steadyAt(snapshot.timestamp));
}

class FlightRecorderServiceTest : public ::testing::Test {
protected:
    // The file sits in a subfolder, so the first save also has to create that folder.
    fs::path file() const { return folder_ / "VexoKesra" / "flight-recordings.json"; }
    fs::path invalidCopy(int number = 1) const { return testing::setAsideCopy(file(), number); }
    /// Its wall clock reads `now_`; its steady clock goes with it.
    ClockPair clock() {
        // Both lambdas read now_, so assigning it moves both clocks the service consults, for
        // example in liveState.
        return {[this] { return now_; }, [this] { return testing::steadyAt(now_); }};
    }

    FlightRecorderService makeService() {
        return FlightRecorderService(file(), clock());
    }

    /// One run of one sample, labelled `label`, stopped a second after it started.
    static FlightRecordingRun recordOne(FlightRecorderService& service, const std::string& label,
                                        Date start = kFlightT0) {
        // Stopping one steady second after a single sample always yields a run, which is why the
        // result is dereferenced without a check.
        service.start(label, clocksAt(start));
        ingest(service, sampleAt(start));
        return *service.stop(testing::steadyAt(start + 1s));
    }

    static std::vector<std::string> labels(const std::vector<FlightRecordingRun>& runs) {
        std::vector<std::string> out;
        for (const auto& run : runs) out.push_back(run.label);
        return out;
    }

    std::vector<FlightRecordingRun> runsInFile() const {
        // Decodes the file on its own, separately from the service, to check what was actually
        // written.
        return fromJSON<std::vector<FlightRecordingRun>>(Json::parse(readFile(file())));
    }

    test::TempDir folder_;
    Date now_ = kFlightT0;
};

TEST_F(FlightRecorderServiceTest, FoldsSnapshotsIntoOneRunAndSavesIt) {
    FlightRecorderService service = makeService();
    service.start("Render", clocksAt(kFlightT0));

    // First sample 30 s after the start: its dt is clamped to 10 s.
    SystemKesraSnapshot s1 = sampleAt(kFlightT0 + 30s);
    s1.cpu.userPercent = 50;
    s1.silicon.pCoreMHz = 3000;
    s1.thermal.cpuAverageCelsius = 60;
    s1.thermal.fans = {FanReading{.currentRPM = 2000}};
    s1.gpu.inUseMemoryBytes = 100;
    s1.metalMemory.gpuInUseBytes = 300;
    s1.power.systemTotalWatts = 20;
    s1.thermal.systemState = SystemThermalState::serious;
    s1.healthReport.score = 80;
    // Power from the battery's system load; the battery reports from here on; fair adds no time.
    SystemKesraSnapshot s2 = sampleAt(kFlightT0 + 35s);
    s2.cpu.userPercent = 30;
    s2.thermal.cpuAverageCelsius = 70;
    s2.gpu.inUseMemoryBytes = 50;
    s2.battery = BatterySnapshot{.hasBattery = true, .chargePercent = 80, .systemLoadWatts = 10};
    s2.thermal.systemState = SystemThermalState::fair;
    s2.healthReport.score = 90;
    // Stamped before the previous sample: dt 0, no energy and no throttled time.
    SystemKesraSnapshot s3 = sampleAt(kFlightT0 + 33s);
    s3.cpu.userPercent = 120;
    s3.silicon.pCoreMHz = 3400;
    s3.power.systemTotalWatts = 40;
    s3.thermal.systemState = SystemThermalState::critical;
    s3.battery = BatterySnapshot{.hasBattery = true, .chargePercent = 77};
    s3.healthReport.score = 95;
    // 3 s after the earlier-stamped sample.
    SystemKesraSnapshot s4 = sampleAt(kFlightT0 + 36s);
    s4.power.systemTotalWatts = 30;
    s4.thermal.systemState = SystemThermalState::critical;
    s4.battery = BatterySnapshot{.hasBattery = true, .chargePercent = 75};

    for (const auto& s : {s1, s2, s3}) ingest(service, s);
    const FlightRecordingLiveState live = ingest(service, s4);
    // Energy sums watts × dt per sample: 10 s at 20 W, 5 s at 10 W, 0 s at 40 W and 3 s at 30 W
    // make 340 watt-seconds.
    const double energyWattSeconds = 10 * 20 + 5 * 10 + 0 * 40 + 3 * 30;
    // Elapsed time is the last sample's offset, 36 s. Average watts is the plain mean of the four
    // power readings, (20 + 10 + 40 + 30) / 4 = 25, not weighted by time.
    EXPECT_EQ(live, (FlightRecordingLiveState{.isRecording = true,
                                              .label = "Render",
                                              .elapsedSeconds = 36,
                                              .sampleCount = 4,
                                              .peakTempCelsius = 70,
                                              .peakPCoreMHz = 3400,
                                              .avgWatts = 25,
                                              .totalWattHours = energyWattSeconds / 3600}));

    const auto run = service.stop(testing::steadyAt(kFlightT0 + 60s));
    ASSERT_TRUE(run);
    // CPU 120 is clamped to 100, so the CPU average is (50 + 30 + 100 + 0) / 4 = 45. Clock and
    // temperature are averaged only over samples that report them: (3000 + 3400) / 2 and (60 + 70)
    // / 2. Throttled time is 10 s serious plus 3 s critical, because the critical s3 has dt 0. The
    // battery delta runs from the first charge reading, 80, to the last, 75.
    EXPECT_EQ(*run, (FlightRecordingRun{.id = run->id,
                                        .label = "Render",
                                        .startedAt = kFlightT0,
                                        .endedAt = kFlightT0 + 60s,
                                        .durationSeconds = 60,
                                        .sampleCount = 4,
                                        .avgCPUPercent = 45,
                                        .peakCPUPercent = 100,
                                        .avgPCoreMHz = 3200,
                                        .peakPCoreMHz = 3400,
                                        .avgTempCelsius = 65,
                                        .peakTempCelsius = 70,
                                        .peakFanRPM = 2000,
                                        .peakMetalVRAMBytes = 300,
                                        .avgWatts = 25,
                                        .peakWatts = 40,
                                        .totalWattHours = energyWattSeconds / 3600,
                                        .throttledSeconds = 13,
                                        .minHealthScore = 80,
                                        .batteryDeltaPercent = -5}));
    // The run is both in memory and in the file, and the stop returns the live state to idle.
    EXPECT_EQ(service.allRuns(), std::vector<FlightRecordingRun>{*run});
    EXPECT_EQ(runsInFile(), std::vector<FlightRecordingRun>{*run});
    EXPECT_EQ(service.liveState(), FlightRecordingLiveState::idle());
}

TEST_F(FlightRecorderServiceTest, FiguresWithoutReadingsStayAbsentOrZero) {
    FlightRecorderService service = makeService();
    // One idle sample at the start time, stopped at once: no power, battery, temperature or clock.
    service.start("Idle", clocksAt(kFlightT0));
    ingest(service, sampleAt(kFlightT0));
    const auto idle = service.stop(testing::steadyAt(kFlightT0));
    ASSERT_TRUE(idle);
    // A stop at the very start instant records 0.5 s, not zero.
    EXPECT_EQ(idle->durationSeconds, 0.5);
    EXPECT_EQ(idle->peakCPUPercent, 0);
    EXPECT_EQ(idle->peakMetalVRAMBytes, 0);
    EXPECT_EQ(idle->minHealthScore, 100);
    // Figures with no readings are absent in the run and left out of the saved object. Peak CPU
    // and peak VRAM default to 0, and the minimum health score defaults to 100.
    for (auto figure : {idle->avgWatts, idle->peakWatts, idle->totalWattHours, idle->avgTempCelsius,
                        idle->peakTempCelsius, idle->avgPCoreMHz, idle->peakPCoreMHz, idle->peakFanRPM}) {
        EXPECT_FALSE(figure);
    }
    EXPECT_FALSE(idle->batteryDeltaPercent);
    const Json saved = Json::parse(readFile(file()))[0];
    for (const char* key : {"avgWatts", "peakWatts", "totalWattHours", "avgTempCelsius", "peakTempCelsius",
                            "avgPCoreMHz", "peakPCoreMHz", "peakFanRPM", "batteryDeltaPercent"}) {
        EXPECT_FALSE(saved.contains(key)) << key;
    }

    // Power seen only with dt 0: an average but no energy.
    service.start("Spike", clocksAt(kFlightT0));
    // Stamped at the start, this sample has dt 0, so it adds to the power average but gives no
    // energy.
    SystemKesraSnapshot spike = sampleAt(kFlightT0);
    spike.power.systemTotalWatts = 20;
    ingest(service, spike);
    const auto spikeRun = service.stop(testing::steadyAt(kFlightT0 + 5s));
    ASSERT_TRUE(spikeRun);
    EXPECT_EQ(spikeRun->avgWatts, 20);
    EXPECT_FALSE(spikeRun->totalWattHours);
}

TEST_F(FlightRecorderServiceTest, TheSavedFileIsASortedArrayWithWholeSecondDatesAndUpperCaseIDs) {
    FlightRecorderService service = makeService();
    // The start is 250 ms past a whole second, and the end is 1.25 s later; both are written at
    // whole seconds.
    const FlightRecordingRun run = recordOne(service, "Compile", kFlightT0 + 250ms);
    const std::string text = readFile(file());
    const Json saved = Json::parse(text);
    ASSERT_TRUE(saved.is_array());
    const Json& object = saved[0];
    EXPECT_EQ(object["startedAt"], "2026-03-01T12:30:05Z");
    EXPECT_EQ(object["endedAt"], "2026-03-01T12:30:06Z");
    EXPECT_EQ(object["id"], run.id.uuidString());
    EXPECT_EQ(object["id"].get<std::string>().size(), 36u);
    for (const char* key : {"sampleCount", "peakMetalVRAMBytes", "minHealthScore"}) {
        // Counts are written as JSON integers, not as floating-point numbers.
        EXPECT_TRUE(object[key].is_number_integer()) << key;
    }
    EXPECT_EQ(text, saved.dump(2));  // pretty, one member per line, keys in order
}

TEST_F(FlightRecorderServiceTest, LabelsAreTrimmedAndAnEmptyOneNamesTheLocalStartTime) {
    FlightRecorderService service = makeService();
    {
        // With this zone the start instant's local time is 15:30:05, which names the blank labels.
        const test::ScopedEnv zone("TZ", "XST-3");  // three hours east of UTC, no zone database needed
        ::tzset();
        const std::vector<std::pair<std::string, std::string>> cases{
            {"  Gaming session \n", "Gaming session"}, {" \t\n ", "Run 15:30:05"}, {"", "Run 15:30:05"}};
        for (const auto& [given, saved] : cases) EXPECT_EQ(recordOne(service, given).label, saved) << given;
    }
    ::tzset();
}

TEST_F(FlightRecorderServiceTest, LabelsAreCutToTheirLimitBetweenCharacters) {
    FlightRecorderService service = makeService();
    // The label limit counts characters, not bytes. The CJK label is fitted to three bytes per
    // kept character. The 101 four-byte emoji are cut to limit.characters whole emoji, never in
    // the middle of one. Leading spaces go before the cut.
    const std::string cjkLabel = testing::olderBuildsLongestName();
    const std::string emojiLabel = testing::repeatedText("\xF0\x9F\x98\x80", 101);  // 😀
    const auto limit = FlightRecordingRun::labelLimit;
    EXPECT_EQ(recordOne(service, "  " + cjkLabel).label, limit.fitted(cjkLabel));
    EXPECT_EQ(limit.fitted(cjkLabel).size(), 3 * limit.characters);
    EXPECT_EQ(recordOne(service, emojiLabel).label, emojiLabel.substr(0, 4 * limit.characters));
    EXPECT_EQ(service.liveState(), FlightRecordingLiveState::idle());
    service.start(cjkLabel, clocksAt(kFlightT0));
    // The label shown while a run is in progress is already fitted.
    EXPECT_EQ(service.liveState().label, limit.fitted(cjkLabel));
}

TEST_F(FlightRecorderServiceTest, TheLargestFileOfRunsIsWrittenAndReadBackWhole) {
    // Every run kept, each labelled at the limit in the characters that take the most room.
    FlightRecorderService service = makeService();
    const std::string widest = testing::widestText(FlightRecordingRun::labelLimit);
    for (std::size_t i = 0; i < FlightRecorderService::maxSavedRuns; ++i) {
        // Every run is recorded with the widest characters at the limit, and the extra text is
        // always cut back to that limit.
        EXPECT_EQ(recordOne(service, widest + "beyond the limit").label, widest);
    }
    const auto size = fs::file_size(file());
    RecordProperty("bytes", std::to_string(size));
    // Even a full list stays under half the file cap. RecordProperty puts the measured size into
    // the test report.
    EXPECT_LT(size, FlightRecorderService::maxFileBytes / 2);
    const auto runs = service.allRuns();
    ASSERT_EQ(runs.size(), FlightRecorderService::maxSavedRuns);
    // A fresh service reads back every run, equal field for field.
    EXPECT_EQ(makeService().allRuns(), runs);
    EXPECT_FALSE(service.lastSaveError());
}

TEST_F(FlightRecorderServiceTest, RunsAStartWouldNotReadAreNotWrittenAndAnOlderBuildsLongLabelsAreKept) {
    // One run whose label an older build took so long that its file just fits the cap.
    FlightRecorderService elsewhere(folder_ / "elsewhere.json", clock());
    std::vector<FlightRecordingRun> old{recordOne(elsewhere, "old")};
    const auto bare = toJSON(old).dump(2).size();
    // The +3 restores the bytes of the "old" label that bare already counts, so the dumped file is
    // exactly maxFileBytes.
    old[0].label = std::string(FlightRecorderService::maxFileBytes - bare + 3, 'x');
    writeFile(file(), toJSON(old).dump(2));
    ASSERT_EQ(fs::file_size(file()), FlightRecorderService::maxFileBytes);
    const std::string before = readFile(file());

    // A file of exactly the cap is still read in full.
    FlightRecorderService service = makeService();
    ASSERT_EQ(labels(service.allRuns()), labels(old));
    // Adding a run would push the file over the cap, so the save is refused. The run stays in
    // memory, the file is untouched, and the error gives the byte count.
    recordOne(service, "new");
    EXPECT_EQ(labels(service.allRuns()), (std::vector<std::string>{"new", old[0].label}));
    const auto error = service.lastSaveError();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with(file().string() + ": the recordings take ")) << *error;
    EXPECT_TRUE(error->ends_with(" bytes, more than the 4 MiB a start reads; the file is left as it was")) << *error;
    // The same in Turkish, with the same size.
    const std::string size = error->substr((file().string() + ": the recordings take ").size(),
                                           error->find(" bytes") - (file().string() + ": the recordings take ").size());
    EXPECT_EQ(service.lastSaveErrorTR(), file().string() + ": görev kayıtları " + size +
                                             " bayt tutuyor, bir açılışın okuduğu 4 MiB'tan fazla; dosya olduğu gibi "
                                             "bırakıldı");
    EXPECT_EQ(readFile(file()), before);

    // Deleting the new run makes the file fit again: the old label is written back as it was.
    service.deleteRun(service.allRuns().front().id);
    // Both error texts clear once a save succeeds.
    EXPECT_FALSE(service.lastSaveError());
    EXPECT_FALSE(service.lastSaveErrorTR());
    EXPECT_EQ(readFile(file()), before);
}

TEST_F(FlightRecorderServiceTest, ALabelThatIsNotUTF8IsSavedWithReplacementsAndAFigureThatIsNoNumberFailsTheSave) {
    FlightRecorderService service = makeService();
    // The byte that is not valid UTF-8 is saved as U+FFFD instead of failing the save.
    recordOne(service, "Caf\xE9 run");
    EXPECT_FALSE(service.lastSaveError());
    EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"Caf\uFFFD run"});
    const std::string written = readFile(file());

    // A figure that is not a number cannot be written: the file stays, and the save says why.
    service.start("broken", clocksAt(kFlightT0));
    SystemKesraSnapshot broken = sampleAt(kFlightT0);
    // The NaN reading reaches the run's clock figures. Encoding refuses non-finite numbers, so the
    // save fails with one text used for both languages, and the earlier file stays byte for byte.
    broken.silicon.pCoreMHz = std::numeric_limits<double>::quiet_NaN();
    ingest(service, broken);
    ASSERT_TRUE(service.stop(testing::steadyAt(kFlightT0 + 1s)));
    EXPECT_EQ(service.lastSaveError(), file().string() + ": non-finite number cannot be encoded");
    EXPECT_EQ(service.lastSaveErrorTR(), service.lastSaveError());
    EXPECT_EQ(readFile(file()), written);
}

TEST_F(FlightRecorderServiceTest, StartingAgainDropsTheRunningRunAndStoppingWithoutSamplesSavesNothing) {
    FlightRecorderService service = makeService();
    service.start("first", clocksAt(kFlightT0));
    ingest(service, sampleAt(kFlightT0 + 1s));
    // Starting again discards the running run's samples without saving them.
    service.start("second", clocksAt(kFlightT0 + 2s));
    ingest(service, sampleAt(kFlightT0 + 3s));
    const auto run = service.stop(testing::steadyAt(kFlightT0 + 4s));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->label, "second");
    EXPECT_EQ(run->sampleCount, 1);
    EXPECT_EQ(labels(service.allRuns()), std::vector<std::string>{"second"});

    fs::remove(file());
    service.start("empty", clocksAt(kFlightT0 + 5s));
    // A stop with no samples returns nothing and writes no file. stop and ingest while idle do
    // nothing and report idle.
    EXPECT_FALSE(service.stop(testing::steadyAt(kFlightT0 + 6s)));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(service.liveState(), FlightRecordingLiveState::idle());
    EXPECT_FALSE(service.stop(testing::steadyAt(kFlightT0 + 7s)));
    EXPECT_EQ(ingest(service, sampleAt(kFlightT0 + 8s)), FlightRecordingLiveState::idle());
}

TEST_F(FlightRecorderServiceTest, KeepsTheNewestFiftyRunsAfterEachStop) {
    FlightRecorderService service = makeService();
    // Runs are kept newest first, and a stop that saves trims the list to 50, dropping "run 1".
    for (int i = 1; i <= 51; ++i) recordOne(service, "run " + std::to_string(i));
    const auto runs = service.allRuns();
    ASSERT_EQ(runs.size(), 50u);
    EXPECT_EQ(runs.front().label, "run 51");
    EXPECT_EQ(runs.back().label, "run 2");
    EXPECT_EQ(runsInFile(), runs);
}

TEST_F(FlightRecorderServiceTest, LoadsEveryRunOfTheFileAndTrimsOnlyAtTheNextStop) {
    std::vector<FlightRecordingRun> sixty;
    {
        FlightRecorderService writer = makeService();
        // Each run is inserted at the front, so the list reads from old 60 down to old 1, matching
        // the newest-first order.
        for (int i = 1; i <= 60; ++i) sixty.insert(sixty.begin(), recordOne(writer, "old " + std::to_string(i)));
    }
    writeFile(file(), toJSON(sixty).dump(2));
    FlightRecorderService service = makeService();
    // A list over 50 loads untrimmed. The next stop keeps "new" and old 60 to old 12, dropping old
    // 11 to old 1.
    EXPECT_EQ(service.allRuns().size(), 60u);
    recordOne(service, "new");
    const auto runs = service.allRuns();
    ASSERT_EQ(runs.size(), 50u);
    EXPECT_EQ(runs.front().label, "new");
    EXPECT_EQ(runs.back().label, "old 12");
}

TEST_F(FlightRecorderServiceTest, AFileThatDoesNotDecodeIsSetAsideBeforeItIsReplaced) {
    FlightRecordingRun valid;
    {
        FlightRecorderService writer = makeService();
        valid = recordOne(writer, "valid");
    }
    Json missingKey = Json::array({toJSON(valid)});
    missingKey[0].erase("minHealthScore");
    // A truncated array, a run missing a required key, and text that is not JSON.
    const std::vector<std::string> undecodable{"[{\"id\": \"trunc", missingKey.dump(2), "not json at all"};
    for (const auto& content : undecodable) {
        fs::remove_all(file().parent_path());
        writeFile(file(), content);
        writeFile(invalidCopy(), "an earlier copy");
        FlightRecorderService service = makeService();
        EXPECT_TRUE(service.allRuns().empty());
        EXPECT_EQ(readFile(file()), content);  // loading changes nothing

        // The first save moves the bad file to the next free numbered copy; copy 1 is taken, so it
        // becomes copy 2. Only then is the new list written.
        recordOne(service, "after");
        EXPECT_EQ(readFile(invalidCopy()), "an earlier copy");  // never replaced
        EXPECT_EQ(readFile(invalidCopy(2)), content);
        EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"after"});

        // Set aside once: later saves leave the copies alone.
        service.deleteRun(UUID::random());
        EXPECT_FALSE(fs::exists(invalidCopy(3)));
        EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"after"});
    }
}

TEST_F(FlightRecorderServiceTest, AFileThatCannotBeReadIsSetAsideBeforeItIsReplaced) {
    const auto log = folder_ / "logs";
    std::vector<FlightRecordingRun> saved;
    {
        FlightRecorderService writer = makeService();
        for (int i = 1; i <= 5; ++i) recordOne(writer, "saved " + std::to_string(i));
        saved = writer.allRuns();
    }
    const std::string savedText = readFile(file());
    // A file of mode 000 (its owner may not read it) and a folder in the file's place.
    for (const bool folderInPlace : {false, true}) {
        SCOPED_TRACE(folderInPlace ? "folder" : "mode 000");
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        if (folderInPlace) {
            writeFile(file() / "inner", savedText);
        } else {
            writeFile(file(), savedText);
            ASSERT_EQ(::chmod(file().c_str(), 0), 0);
        }
        // The body's result is asserted true below, so the checks after it depend on the service
        // having loaded nothing.
        const bool ran = testing::runWithoutReadingMode000Files(folder_.path(), [&] {
            FlightRecorderService service(file(), clock(), testing::logIn(log));
            const bool loadedNothing = service.allRuns().empty() && !service.fileWasTooLarge();
            recordOne(service, "after");
            return loadedNothing;
        });
        ASSERT_TRUE(ran);

        EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"after"});
        if (folderInPlace) {
            EXPECT_EQ(readFile(invalidCopy() / "inner"), savedText);
        } else {
            // The set-aside copy keeps mode 000, so it is made readable again to check that it
            // holds the original runs.
            ASSERT_EQ(::chmod(invalidCopy().c_str(), 0600), 0);
            EXPECT_EQ(fromJSON<std::vector<FlightRecordingRun>>(Json::parse(readFile(invalidCopy()))), saved);
        }
        const auto lines = testing::logLinesIn(log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("warn flight-recorder: flight-recordings.json cannot be read (")) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("); it was moved aside to flight-recordings.json.invalid")) << lines[0];
    }
}

TEST_F(FlightRecorderServiceTest, AFileAboveTheCapIsSetAsideUnread) {
    // 100 MB: loaded as no runs without being read, moved aside whole before the first save.
    const auto log = folder_ / "logs";
    test::writeSparseFile(file(), 100'000'000);
    const auto before = test::bytesReadSoFar();
    FlightRecorderService service(file(), clock(), testing::logIn(log));
    // Under 1 MB read from a 100 MB file shows the size is checked before the contents are read.
    EXPECT_LT(test::bytesReadSoFar() - before, 1'000'000u);
    EXPECT_TRUE(service.allRuns().empty());
    EXPECT_TRUE(service.fileWasTooLarge());
    recordOne(service, "after");
    EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"after"});
    EXPECT_EQ(fs::file_size(invalidCopy()), 100'000'000u);
    EXPECT_EQ(testing::logLinesIn(log),
              std::vector<std::string>{"warn flight-recorder: flight-recordings.json cannot be read (File too large); "
                                       "it was moved aside to flight-recordings.json.invalid"});
}

// clearAll moves an undecodable file aside instead of deleting it. With a good file it deletes the
// file, drops every run and ends a running recording without saving it.
TEST_F(FlightRecorderServiceTest, ClearingSetsAnUndecodableFileAsideAndDeletesAGoodOne) {
    writeFile(file(), "{broken");
    FlightRecorderService broken = makeService();
    broken.clearAll();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(invalidCopy()), "{broken");

    fs::remove(invalidCopy());
    FlightRecorderService service = makeService();
    recordOne(service, "one");
    service.start("running", clocksAt(kFlightT0));
    ingest(service, sampleAt(kFlightT0));
    service.clearAll();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(invalidCopy()));
    EXPECT_TRUE(service.allRuns().empty());
    EXPECT_EQ(service.liveState(), FlightRecordingLiveState::idle());
    EXPECT_FALSE(service.stop(testing::steadyAt(kFlightT0 + 1s)));
}

TEST_F(FlightRecorderServiceTest, NoCopyIsMadeOfAMissingOrEmptyFile) {
    // A missing file and an empty file both count as no runs rather than as undecodable, so
    // nothing is set aside.
    for (bool empty : {false, true}) {
        fs::remove(file());
        if (empty) writeFile(file(), "");
        FlightRecorderService service = makeService();
        recordOne(service, "one");
        EXPECT_FALSE(fs::exists(invalidCopy())) << empty;
        EXPECT_EQ(service.allRuns().size(), 1u);
    }
}

TEST_F(FlightRecorderServiceTest, DeletingRemovesTheRunAndAlwaysRewritesTheFile) {
    FlightRecorderService service = makeService();
    const auto a = recordOne(service, "a");
    recordOne(service, "b");
    service.deleteRun(a.id);
    EXPECT_EQ(labels(service.allRuns()), std::vector<std::string>{"b"});
    EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"b"});

    fs::remove(file());
    // Deleting an unknown id still saves, recreating the removed file from the runs in memory.
    service.deleteRun(UUID::random());
    EXPECT_EQ(labels(runsInFile()), std::vector<std::string>{"b"});
}

TEST_F(FlightRecorderServiceTest, AFailedSaveKeepsTheRunsAndItsReasonUntilASaveWorksAgain) {
    FlightRecorderService service = makeService();
    EXPECT_FALSE(service.lastSaveError());
    recordOne(service, "a");
    EXPECT_FALSE(service.lastSaveError());

    // A folder in the file's place after loading: no save can replace it, whoever runs the test.
    fs::remove(file());
    fs::create_directories(file());
    // The expected reason is the path followed by the system's is-a-directory message.
    const std::string reason = file().string() + ": " + std::make_error_code(std::errc::is_a_directory).message();
    recordOne(service, "b");
    EXPECT_EQ(service.lastSaveError(), reason);
    service.deleteRun(UUID::random());
    // The reason persists across later failing saves, and the runs stay in memory newest first.
    EXPECT_EQ(service.lastSaveError(), reason);
    EXPECT_EQ(labels(service.allRuns()), (std::vector<std::string>{"b", "a"}));
    // Failed saves leave nothing behind inside the folder.
    EXPECT_TRUE(fs::is_empty(file()));

    // The next save works and writes every run.
    fs::remove(file());
    service.deleteRun(UUID::random());
    EXPECT_FALSE(service.lastSaveError());
    EXPECT_EQ(labels(runsInFile()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(FlightRecorderServiceTest, LiveStateRunsOnTheClockBetweenSamples) {
    FlightRecorderService service = makeService();
    service.start("live", clocksAt(kFlightT0));
    // Between samples, elapsed time comes from the clock now rather than from the last sample, and
    // a clock behind the start is clamped to zero.
    now_ = kFlightT0 - 5s;  // a clock behind the start shows 0
    EXPECT_EQ(service.liveState().elapsedSeconds, 0);
    SystemKesraSnapshot s = sampleAt(kFlightT0 + 5s);
    s.thermal.cpuAverageCelsius = 55;
    ingest(service, s);
    now_ = kFlightT0 + 12s;
    EXPECT_EQ(
        service.liveState(),
        (FlightRecordingLiveState{
            .isRecording = true, .label = "live", .elapsedSeconds = 12, .sampleCount = 1, .peakTempCelsius = 55}));
}

TEST_F(FlightRecorderServiceTest, AWallClockSteppedDuringARunChangesNoneOfItsTimes) {
    // 20 W samples 5 s apart on the steady clock, the wall clock stepped a day back or ahead after
    // the first; the run stops 16.37 s after its start. Only the start follows the wall clock:
    // the end is the start plus the duration, in the run and in the file (at whole seconds).
    for (const auto step : {-25h, 25h}) {
        SCOPED_TRACE(step.count());
        const SteadyTime start = testing::steadyAt(kFlightT0);
        Date wall = kFlightT0;
        SteadyTime steady = start;
        FlightRecorderService service(file(), ClockPair{[&] { return wall; }, [&] { return steady; }});
        // The explicit reading pairs the wall start with the steady start, separately from the
        // lambdas the service polls later.
        service.start("Stepped", {kFlightT0, start});
        for (int i = 1; i <= 3; ++i) {
            // From the second sample on, the timestamps jump by the step, yet elapsed time follows
            // the steady argument: 5, 10 and 15 s.
            SystemKesraSnapshot s = sampleAt(kFlightT0 + (i >= 2 ? step : 0h) + std::chrono::seconds(5 * i));
            s.power.systemTotalWatts = 20;
            s.thermal.systemState = SystemThermalState::serious;
            EXPECT_EQ(service.ingest(s, start + std::chrono::seconds(5 * i)).elapsedSeconds, 5 * i);
        }
        wall = kFlightT0 + step + 16370ms;
        steady = start + 16370ms;
        EXPECT_EQ(service.liveState().elapsedSeconds, 16.37);
        const auto run = service.stop(steady);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->startedAt, kFlightT0);
        EXPECT_EQ(run->endedAt, kFlightT0 + 16370ms);
        EXPECT_EQ(run->durationSeconds, 16.37);
        // Three serious samples of 5 s each make 15 throttled seconds, and 20 W over those 15 s
        // gives the energy.
        EXPECT_EQ(run->throttledSeconds, 15);
        EXPECT_EQ(run->totalWattHours, 20.0 * 15 / 3600);
        const Json saved = Json::parse(readFile(file()))[0];
        EXPECT_EQ(saved["startedAt"], "2026-03-01T12:30:05Z");
        // The end is written as the start plus 16.37 s, at whole seconds, whatever the stepped
        // wall clock read.
        EXPECT_EQ(saved["endedAt"], "2026-03-01T12:30:21Z");
    }
}

TEST(FlightRunComparison, DeltasAreCandidateMinusBaselineAndAbsentWhenEitherLacksTheFigure) {
    const FlightRecordingRun baseline{
        .durationSeconds = 60, .avgWatts = 20, .totalWattHours = 0.5, .throttledSeconds = 4};
    const FlightRecordingRun candidate{
        .durationSeconds = 90, .peakTempCelsius = 80, .avgWatts = 15, .totalWattHours = 0.25, .throttledSeconds = 1};
    // Each delta is candidate minus baseline: 90 − 60 = 30, 15 − 20 = −5, 0.25 − 0.5 = −0.25 and 1
    // − 4 = −3. The peak temperature delta is absent because the baseline lacks that figure.
    const auto comparison = FlightRunComparison::compare(baseline, candidate);
    EXPECT_EQ(comparison, (FlightRunComparison{.baseline = baseline,
                                               .candidate = candidate,
                                               .durationDeltaSeconds = 30,
                                               .peakTempDeltaCelsius = std::nullopt,
                                               .avgWattsDelta = -5,
                                               .energyWhDelta = -0.25,
                                               .throttledDeltaSeconds = -3}));
    FlightRecordingRun hot = baseline;
    hot.peakTempCelsius = 70;
    // Once both runs have a peak temperature, the delta is 80 − 70 = 10.
    EXPECT_EQ(FlightRunComparison::compare(hot, candidate).peakTempDeltaCelsius, 10);
}

}  // namespace
}  // namespace vexo
