#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Platform/ClockSynchronisation/FakeClockSynchronisation.hpp"
#include "TelemetryFileTestSupport.hpp"
#include "TelemetrySamples.hpp"
#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readFile;
using testing::readLines;
using testing::writeFile;

using testing::steadyAt;

const Date t0 = testing::sampleInstant();

SystemKesraSnapshot cpuSample(Date when, double cpuPercent = 0) {
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(when);
    s.cpu.userPercent = cpuPercent;
    return s;
}

/// A plain record `minutes` after t0 (negative: before).
BlackboxMinuteRecord minuteAt(double minutes) {
    return BlackboxMinuteRecord{
        .id = UUID::random(),
        .timestamp = t0 + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(minutes * 60)),
        .isPluggedIn = true,
    };
}

/// The identifiers of the file's lines, in order.
std::vector<UUID> idsOf(const std::string& text) {
    std::vector<UUID> ids;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        ids.push_back(fromJSON<BlackboxMinuteRecord>(Json::parse(text.substr(start, end - start))).id);
    }
    return ids;
}

std::string jsonLines(const std::vector<BlackboxMinuteRecord>& records) {
    std::string text;
    for (const auto& record : records) text += toJSON(record).dump() + "\n";
    return text;
}

class TelemetryBlackboxStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_ / "VexoKesra" / "blackbox-24h.jsonl"; }

    /// Its wall clock reads `now_`; its steady clock goes with it.
    ClockPair clock() {
        return {[this] { return now_; }, [this] { return steadyAt(now_); }};
    }
    TelemetryBlackboxStore makeStore(double bucketSeconds = 60) {
        return TelemetryBlackboxStore(file(), bucketSeconds, clock(), synchronisation_);
    }
    /// The sample, taken at its timestamp.
    static std::optional<BlackboxMinuteRecord> ingest(TelemetryBlackboxStore& store,
                                                      const SystemKesraSnapshot& sample) {
        return store.ingest(sample, steadyAt(sample.timestamp));
    }

    test::TempDir folder_;
    Date now_ = t0;
    /// The system holds the wall clock synchronised unless a test says otherwise.
    std::shared_ptr<platform::FakeClockSynchronisation> synchronisation_ =
        std::make_shared<platform::FakeClockSynchronisation>(true);
};

TEST_F(TelemetryBlackboxStoreTest, ABucketIsAtLeastFiveSeconds) {
    const std::vector<std::pair<double, double>> cases{
        {2, 5}, {5, 5}, {60, 60}, {std::numeric_limits<double>::quiet_NaN(), 5}};
    for (const auto& [asked, used] : cases) EXPECT_EQ(makeStore(asked).bucketDurationSeconds(), used) << asked;
}

TEST_F(TelemetryBlackboxStoreTest, TheSampleThatReachesTheBucketLengthClosesItAndStartsTheNext) {
    TelemetryBlackboxStore store = makeStore();
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(ingest(store, cpuSample(t0 + i * 2s, i))) << i;
    EXPECT_FALSE(fs::exists(file()));

    const auto first = ingest(store, cpuSample(t0 + 60s, 30));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timestamp, t0 + 60s);
    EXPECT_EQ(first->avgCPUPercent, 15);  // 31 samples, 0 to 30
    EXPECT_EQ(first->peakCPUPercent, 30);
    EXPECT_EQ(readLines(file()).size(), 1u);

    // The closing sample belongs to the first bucket; the next closes 60 s after it.
    for (int i = 31; i < 60; ++i) EXPECT_FALSE(ingest(store, cpuSample(t0 + i * 2s, i))) << i;
    const auto second = ingest(store, cpuSample(t0 + 120s, 60));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->avgCPUPercent, 45.5);  // 30 samples, 31 to 60
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{*first, *second}));
    EXPECT_EQ(readLines(file()).size(), 2u);

    // A pause ends in one record stamped with the first sample after it.
    ingest(store, cpuSample(t0 + 130s));
    const auto afterPause = ingest(store, cpuSample(t0 + 130s + 1h));
    ASSERT_TRUE(afterPause);
    EXPECT_EQ(afterPause->timestamp, t0 + 130s + 1h);
}

TEST_F(TelemetryBlackboxStoreTest, AProcessNameThatIsNotUTF8IsWrittenWithReplacementsNotLeftOut) {
    TelemetryBlackboxStore store = makeStore(5);
    SystemKesraSnapshot sample = testing::fullSnapshot();
    sample.timestamp = t0;
    sample.topCPUProcesses = {TopProcessEntry::make(1, "caf\xE9", "", 40, 100, 1, 0, 0, 0)};
    sample.topMemoryProcesses = {TopProcessEntry::make(2, "cut \xF0\x9F", "", 1, 900, 1, 0, 0, 0)};
    ingest(store, sample);
    SystemKesraSnapshot closing = sample;
    closing.timestamp = t0 + 5s;
    ASSERT_TRUE(ingest(store, closing));
    const auto lines = readLines(file());
    ASSERT_EQ(lines.size(), 1u);
    const Json line = Json::parse(lines[0]);
    EXPECT_EQ(line["topCulpritName"], "caf\uFFFD");
    EXPECT_EQ(line["topRAMName"], "cut \uFFFD");
    now_ = t0 + 10s;
    EXPECT_EQ(makeStore(5).allRecords().size(), 1u);
    EXPECT_TRUE(Json::parse(store.exportJSON())[0]["topCulpritName"] == "caf\uFFFD");
}

TEST_F(TelemetryBlackboxStoreTest, ARecordCondensesItsSamples) {
    TelemetryBlackboxStore store = makeStore(5);

    // No battery, temperature, power or process: those keys are left out of the line.
    SystemKesraSnapshot nominal = cpuSample(t0);
    SystemKesraSnapshot serious = cpuSample(t0 + 1s);
    serious.thermal.systemState = SystemThermalState::serious;
    SystemKesraSnapshot fair = cpuSample(t0 + 5s);
    fair.thermal.systemState = SystemThermalState::fair;
    ingest(store, nominal);
    ingest(store, serious);
    const auto bare = ingest(store, fair);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->thermalState, SystemThermalState::serious);
    EXPECT_TRUE(bare->isPluggedIn);
    const Json bareLine = Json::parse(readLines(file()).at(0));
    for (const char* key : {"batteryPercent", "avgTempCelsius", "peakTempCelsius", "maxFanRPM", "avgWatts",
                            "topCulpritName", "topCulpritCPUPercent", "topRAMName", "topRAMBytes"}) {
        EXPECT_FALSE(bareLine.contains(key)) << key;
    }
    EXPECT_EQ(bareLine["thermalState"], "serious");

    // Figures: the battery of the latest sample that had one, the busiest process with ties to
    // the newer sample, the largest process by memory.
    SystemKesraSnapshot a = testing::fullSnapshot();
    a.timestamp = t0 + 6s;
    a.topCPUProcesses = {TopProcessEntry::make(1, "make", "", 40, 100, 1, 0, 0, 0)};
    a.topMemoryProcesses = {TopProcessEntry::make(2, "firefox", "", 1, 900, 1, 0, 0, 0)};
    SystemKesraSnapshot b = a;
    b.timestamp = t0 + 8s;
    b.battery = BatterySnapshot{.hasBattery = true, .chargePercent = 64, .isPluggedIn = false, .systemLoadWatts = 17.5};
    b.thermal.cpuAverageCelsius = 70;
    b.thermal.fans = {};
    b.power = PowerSnapshot{};
    b.topCPUProcesses = {TopProcessEntry::make(3, "cc1plus", "", 40, 100, 1, 0, 0, 0)};
    b.topMemoryProcesses = {TopProcessEntry::make(4, "code", "", 1, 800, 1, 0, 0, 0)};
    SystemKesraSnapshot c = cpuSample(t0 + 11s);  // no battery: keeps b's
    ingest(store, a);
    ingest(store, b);
    const auto full = ingest(store, c);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (BlackboxMinuteRecord{.id = full->id,
                                           .timestamp = t0 + 11s,
                                           .avgCPUPercent = (32 + 32 + 0) / 3.0,
                                           .peakCPUPercent = 32,
                                           .avgMemoryPercent = (75 + 75 + 0) / 3.0,
                                           .avgTempCelsius = (61.5 + 70) / 2,
                                           .peakTempCelsius = 70,
                                           .maxFanRPM = 2400,
                                           .avgWatts = (18.5 + 17.5) / 2,  // b: the battery's system load
                                           .batteryPercent = 64,
                                           .isPluggedIn = false,
                                           .thermalState = SystemThermalState::fair,
                                           .topCulpritName = "cc1plus",
                                           .topCulpritCPUPercent = 40,
                                           .topRAMName = "firefox",
                                           .topRAMBytes = 900}));
}

TEST_F(TelemetryBlackboxStoreTest, LinesAreCompactWithUTCDatesWithoutFractionAndUpperCaseIDs) {
    TelemetryBlackboxStore store = makeStore(5);
    ingest(store, cpuSample(t0 + 250ms, 10));
    const auto record = ingest(store, cpuSample(t0 + 5s + 750ms, 20));
    ASSERT_TRUE(record);
    const std::string text = readFile(file());
    ASSERT_EQ(text.back(), '\n');
    const std::string line = text.substr(0, text.size() - 1);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find(' '), std::string::npos);
    EXPECT_NE(line.find("\"timestamp\":\"2026-03-01T12:30:10Z\""), std::string::npos) << line;
    const std::string id = Json::parse(line)["id"];
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
    EXPECT_EQ(id, record->id.uuidString());
}

TEST_F(TelemetryBlackboxStoreTest, FlushingClosesOnlyABucketWithSamples) {
    TelemetryBlackboxStore store = makeStore();
    store.flushPending();
    EXPECT_TRUE(store.allRecords().empty());
    EXPECT_FALSE(fs::exists(file()));

    now_ = t0 + 20s;
    ingest(store, cpuSample(t0, 50));
    store.flushPending();
    ASSERT_EQ(store.allRecords().size(), 1u);
    EXPECT_EQ(store.allRecords()[0].timestamp, t0 + 20s);
    EXPECT_EQ(readLines(file()).size(), 1u);
    store.flushPending();
    EXPECT_EQ(store.allRecords().size(), 1u);

    // The next sample opens a fresh bucket: the flushed sample no longer counts.
    ingest(store, cpuSample(t0 + 30s, 10));
    const auto next = ingest(store, cpuSample(t0 + 90s, 20));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->avgCPUPercent, 15);

    store.clear();
    EXPECT_FALSE(fs::exists(file()));
    store.flushPending();
    EXPECT_FALSE(fs::exists(file()));
    ingest(store, cpuSample(t0 + 100s));
    ingest(store, cpuSample(t0 + 160s));
    EXPECT_EQ(readLines(file()).size(), 1u);
}

TEST_F(TelemetryBlackboxStoreTest, AFailedWriteKeepsTheRecordsAndItsReasonUntilAWriteWorksAgain) {
    TelemetryBlackboxStore store = makeStore();
    EXPECT_FALSE(store.lastSaveError());
    ingest(store, cpuSample(t0));
    ASSERT_TRUE(ingest(store, cpuSample(t0 + 60s)));
    EXPECT_FALSE(store.lastSaveError());

    // A folder in the file's place after loading: no write can replace it, whoever runs the test.
    fs::remove(file());
    fs::create_directories(file());
    const std::string reason = file().string() + ": " + std::make_error_code(std::errc::is_a_directory).message();
    ASSERT_TRUE(ingest(store, cpuSample(t0 + 120s)));
    EXPECT_EQ(store.lastSaveError(), reason);
    now_ = t0 + 150s;
    ingest(store, cpuSample(t0 + 130s));
    store.flushPending();
    EXPECT_EQ(store.lastSaveError(), reason);
    EXPECT_EQ(store.allRecords().size(), 3u);
    EXPECT_TRUE(fs::is_empty(file()));

    // The next write works and writes every record.
    fs::remove(file());
    ingest(store, cpuSample(t0 + 160s));
    ASSERT_TRUE(ingest(store, cpuSample(t0 + 220s)));
    EXPECT_FALSE(store.lastSaveError());
    EXPECT_EQ(readLines(file()).size(), 4u);
}

TEST_F(TelemetryBlackboxStoreTest, LoadingSkipsLinesThatDoNotDecode) {
    const auto good1 = minuteAt(-3);
    const auto good2 = minuteAt(-2);
    const auto good3 = minuteAt(-1);
    Json missingState = toJSON(minuteAt(-2.5));
    missingState.erase("thermalState");
    Json unknownState = toJSON(minuteAt(-2.5));
    unknownState["thermalState"] = "hot";
    Json fractionDate = toJSON(minuteAt(-2.5));
    fractionDate["timestamp"] = "2026-03-01T12:27:35.500Z";
    const std::string tornLast = toJSON(minuteAt(-0.5)).dump().substr(0, 40);

    writeFile(file(), toJSON(good1).dump() + "\n{\"id\": broken\n\n" + missingState.dump() + "\n" +
                          unknownState.dump() + "\n" + fractionDate.dump() + "\n" + toJSON(good2).dump() + "\n" +
                          toJSON(good3).dump() + "\n" + tornLast);
    now_ = t0;
    EXPECT_EQ(makeStore().allRecords(), (std::vector<BlackboxMinuteRecord>{good1, good2, good3}));
}

TEST_F(TelemetryBlackboxStoreTest, ALineThatIsNotUTF8CostsOnlyItselfThroughALoadAndASaveAndIsKeptInTheCopy) {
    std::vector<BlackboxMinuteRecord> good;
    for (int i = 0; i < 5; ++i) good.push_back(minuteAt(-5 + i));
    BlackboxMinuteRecord named = minuteAt(-2.5);
    named.topCulpritName = "worker";
    named.topCulpritCPUPercent = 50;
    std::string notUTF8 = toJSON(named).dump();
    notUTF8.replace(notUTF8.find("worker"), 6, "w\xff\xfeker");
    const std::string text = jsonLines({good[0], good[1], good[2]}) + notUTF8 + "\n" + jsonLines({good[3], good[4]});
    writeFile(file(), text);
    now_ = t0;
    TelemetryBlackboxStore store = makeStore();
    EXPECT_EQ(store.allRecords(), good);

    ingest(store, cpuSample(t0));
    const auto added = ingest(store, cpuSample(t0 + 60s));
    ASSERT_TRUE(added);
    std::vector<BlackboxMinuteRecord> expected = good;
    expected.push_back(*added);
    EXPECT_EQ(readFile(file()), jsonLines(expected));
    EXPECT_EQ(readFile(testing::setAsideCopy(file())), text);
}

TEST_F(TelemetryBlackboxStoreTest, AFileThatCannotBeReadIsSetAsideBeforeANewOneIsWritten) {
    const auto log = folder_ / "logs";
    const std::vector<BlackboxMinuteRecord> good{minuteAt(-3), minuteAt(-2), minuteAt(-1)};
    // A file of mode 000 (its owner may not read it) and a folder in the file's place.
    for (const bool folderInPlace : {false, true}) {
        SCOPED_TRACE(folderInPlace ? "folder" : "mode 000");
        fs::remove_all(folder_.path());
        fs::create_directories(folder_.path());
        if (folderInPlace) {
            writeFile(file() / "inner", "kept");
        } else {
            writeFile(file(), jsonLines(good));
            ASSERT_EQ(::chmod(file().c_str(), 0), 0);
        }
        now_ = t0;
        const bool ran = testing::runWithoutReadingMode000Files(folder_.path(), [&] {
            TelemetryBlackboxStore store(file(), 60, clock(), synchronisation_, testing::logIn(log));
            const bool loadedNothing = store.allRecords().empty();
            ingest(store, cpuSample(t0));
            const bool added = ingest(store, cpuSample(t0 + 60s)).has_value();
            ingest(store, cpuSample(t0 + 70s));
            store.flushPending();  // a second write: the new file stays where it is
            return loadedNothing && added;
        });
        ASSERT_TRUE(ran);

        ASSERT_EQ(readLines(file()).size(), 2u);
        EXPECT_FALSE(fs::exists(testing::setAsideCopy(file(), 2)));
        const auto copy = testing::setAsideCopy(file());
        if (folderInPlace) {
            EXPECT_EQ(readFile(copy / "inner"), "kept");
        } else {
            struct stat info {};
            ASSERT_EQ(::stat(copy.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0u);
            ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
            EXPECT_EQ(readFile(copy), jsonLines(good));
        }
        const auto lines = testing::logLinesIn(log);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("warn blackbox: blackbox-24h.jsonl cannot be read ("))
            << lines[0];
        EXPECT_TRUE(lines[0].ends_with("); it was moved aside to blackbox-24h.jsonl.invalid")) << lines[0];
    }
}

TEST_F(TelemetryBlackboxStoreTest, AFileWithLinesThatDoNotDecodeIsSetAsideBeforeTheFirstMinuteReplacesIt) {
    // Lines of another layout (the stamp as epoch seconds, as an older or newer build might
    // write), torn, not UTF-8 or too long: the file is kept whole as it was, the log says how
    // many lines did not decode, and the records that did decode go on in the new file.
    const auto foreign = [](const BlackboxMinuteRecord& record) {
        Json json = toJSON(record);
        json["timestamp"] =
            std::chrono::duration_cast<std::chrono::seconds>(record.timestamp.time_since_epoch()).count();
        return json.dump() + "\n";
    };
    std::string foreignDay;
    for (int i = 0; i < 300; ++i) foreignDay += foreign(minuteAt(-300 + i));
    const std::vector<BlackboxMinuteRecord> good{minuteAt(-3), minuteAt(-2)};
    std::string notUTF8 = toJSON(minuteAt(-2.5)).dump();
    notUTF8.insert(notUTF8.find("\"id\""), "\"x\":\"\xff\",");
    struct Case {
        const char* name;
        std::string text;
        std::vector<BlackboxMinuteRecord> kept;
        std::optional<std::string> logged;
    };
    const std::vector<Case> cases{
        {"another layout", foreignDay, {}, "300 lines that are not blackbox records"},
        {"mixed",
         jsonLines({good[0]}) + "{\"id\": torn\n" + notUTF8 + "\n" +
             std::string(TelemetryBlackboxStore::maxLineBytes + 1, ' ') + "\n" + foreign(minuteAt(-2.2)) +
             jsonLines({good[1]}),
         good, "4 lines that are not blackbox records"},
        {"one", jsonLines({good[0]}) + foreign(minuteAt(-2.2)) + jsonLines({good[1]}), good,
         "1 line that is not a blackbox record"},
        {"empty lines only", "\n" + jsonLines({good[0]}) + "\n\n" + jsonLines({good[1]}), good, std::nullopt},
    };
    const auto log = folder_ / "logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_.path());
        writeFile(file(), c.text);
        now_ = t0;
        TelemetryBlackboxStore store(file(), 60, clock(), synchronisation_, testing::logIn(log));
        EXPECT_EQ(store.allRecords(), c.kept);
        EXPECT_EQ(readFile(file()), c.text) << "nothing is moved before a write";

        ingest(store, cpuSample(t0));
        const auto added = ingest(store, cpuSample(t0 + 60s));
        ASSERT_TRUE(added);
        ingest(store, cpuSample(t0 + 70s));
        store.flushPending();  // a second write: the copy stays as it is
        ASSERT_EQ(store.allRecords().size(), c.kept.size() + 2);
        EXPECT_EQ(readLines(file()).size(), c.kept.size() + 2);
        EXPECT_EQ(idsOf(readFile(file())).front(), c.kept.empty() ? added->id : c.kept.front().id);
        EXPECT_FALSE(fs::exists(testing::setAsideCopy(file(), 2)));
        const auto lines = testing::logLinesIn(log);
        if (!c.logged) {
            EXPECT_FALSE(fs::exists(testing::setAsideCopy(file())));
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(readFile(testing::setAsideCopy(file())), c.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "warn blackbox: blackbox-24h.jsonl holds " + *c.logged +
                                "; it was moved aside to blackbox-24h.jsonl.invalid");
    }
}

TEST_F(TelemetryBlackboxStoreTest, AFileLongerThanTheStoreReadsIsReadOnlyAtItsEndAndSetAside) {
    // 200 MB before the last two days of minutes: only the end is read, the last 1440 minutes
    // are kept, and the whole file is moved aside before the first write replaces it.
    test::writeSparseFile(file(), 200'000'000);
    std::vector<BlackboxMinuteRecord> lastDays;
    for (int i = 0; i < 2 * 1440; ++i) lastDays.push_back(minuteAt(-2 * 1440 + i + 0.5));
    {
        std::ofstream out(file(), std::ios::app | std::ios::binary);
        out << "\n" << jsonLines(lastDays);
    }
    const auto size = fs::file_size(file());
    const auto log = folder_ / "logs";
    now_ = t0;
    const auto before = test::bytesReadSoFar();
    TelemetryBlackboxStore store(file(), 60, clock(), synchronisation_, testing::logIn(log));
    EXPECT_LE(test::bytesReadSoFar() - before, TelemetryBlackboxStore::maxReadBytes + 4096);  // and /proc/self/io
    EXPECT_EQ(store.allRecords(), std::vector<BlackboxMinuteRecord>(lastDays.end() - 1440, lastDays.end()));

    ingest(store, cpuSample(t0));
    ASSERT_TRUE(ingest(store, cpuSample(t0 + 60s)));
    EXPECT_EQ(readLines(file()).size(), 1440u);
    EXPECT_EQ(fs::file_size(testing::setAsideCopy(file())), size);
    const auto lines = testing::logLinesIn(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "warn blackbox: blackbox-24h.jsonl is longer than a blackbox file (only its last " +
                            std::to_string(TelemetryBlackboxStore::maxReadBytes) +
                            " bytes were read); it was moved aside to blackbox-24h.jsonl.invalid");
}

TEST_F(TelemetryBlackboxStoreTest, AnUnreadableFileNeverReplacesAnEarlierCopyAndIsNeverLost) {
    writeFile(file() / "inner", "kept");  // a folder: unreadable whoever runs the test
    for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
        writeFile(testing::setAsideCopy(file(), number), "earlier " + std::to_string(number));
    }
    // Every name is taken: the records stay in memory and the file where it is, and the write
    // that did not happen is the store's save error, saying where the copies are and what frees
    // a name (the application tells it).
    const auto log = folder_ / "logs";
    TelemetryBlackboxStore store(file(), 60, clock(), synchronisation_, testing::logIn(log));
    ingest(store, cpuSample(t0));
    ASSERT_TRUE(ingest(store, cpuSample(t0 + 60s)));
    EXPECT_EQ(store.allRecords().size(), 1u);
    EXPECT_EQ(store.lastSaveError(),
              file().string() + ": cannot be read (Is a directory); it is left as it is and not replaced, since it "
                                "could not be moved aside: every name for a copy (blackbox-24h.jsonl.invalid to "
                                "blackbox-24h.jsonl.invalid.10) is taken in " +
                  file().parent_path().string() + "; old copies there can be removed");
    store.clear();
    EXPECT_EQ(readFile(file() / "inner"), "kept");
    auto lines = testing::logLinesIn(log);
    EXPECT_TRUE(lines.empty());

    // A free name: clearing moves it aside instead of removing it.
    fs::remove(testing::setAsideCopy(file(), 7));
    store.clear();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(readFile(testing::setAsideCopy(file(), 7) / "inner"), "kept");
    lines = testing::logLinesIn(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("; it was moved aside to blackbox-24h.jsonl.invalid.7")) << lines[0];
    for (int number = 1; number <= AtomicFileWriter::setAsideCopies; ++number) {
        if (number != 7) {
            EXPECT_EQ(readFile(testing::setAsideCopy(file(), number)), "earlier " + std::to_string(number));
        }
    }
}

TEST_F(TelemetryBlackboxStoreTest, LoadingKeepsTheLast1440RecordsWithoutRewritingTheFile) {
    std::vector<BlackboxMinuteRecord> lines;
    for (int i = 0; i < 2000; ++i) lines.push_back(minuteAt(-1000 + i * 0.5));
    lines.insert(lines.begin(), minuteAt(-25 * 60));  // 25 hours old
    writeFile(file(), jsonLines(lines));
    now_ = t0;
    TelemetryBlackboxStore store = makeStore();
    EXPECT_EQ(store.allRecords(), std::vector<BlackboxMinuteRecord>(lines.end() - 1440, lines.end()));
    EXPECT_EQ(readLines(file()).size(), 2001u);
}

TEST_F(TelemetryBlackboxStoreTest, LinesDatedCenturiesAwayArePrunedOrSkippedWithoutOverflow) {
    // 1700 is more than 292 years before t0: older than a day, without overflowing the
    // subtraction (the sanitized build checks). 2400 is beyond a Date: the line is skipped.
    const auto recent = minuteAt(-1);
    BlackboxMinuteRecord y1700 = minuteAt(-2);
    y1700.timestamp = *parseISO8601("1700-01-01T00:00:00Z");
    Json y2400 = toJSON(minuteAt(-2));
    y2400["timestamp"] = "2400-01-01T00:00:00Z";
    writeFile(file(), toJSON(y1700).dump() + "\n" + y2400.dump() + "\n" + toJSON(recent).dump() + "\n");
    now_ = t0;
    TelemetryBlackboxStore store = makeStore();
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{y1700, recent}));
    EXPECT_EQ(store.records(24, steadyAt(t0)), std::vector<BlackboxMinuteRecord>{recent});
    EXPECT_EQ(store.analyze(24, steadyAt(t0)).recordCount, 1);

    // The first record written prunes it.
    ingest(store, cpuSample(t0));
    const auto added = ingest(store, cpuSample(t0 + 60s));
    ASSERT_TRUE(added);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{recent, *added}));
}

TEST_F(TelemetryBlackboxStoreTest, ALargeFileIsPrunedAsItIsRead) {
    // 30,000 lines of old records, one line far too long to be a record, then the last two days
    // of minutes: what is kept is the last 1440 minutes, and no more than that is ever decoded
    // into memory at once (the file is read piece by piece).
    std::string text;
    const std::string old = toJSON(minuteAt(-3 * 24 * 60)).dump() + "\n";
    for (int i = 0; i < 30'000; ++i) text += old;
    text += std::string(TelemetryBlackboxStore::maxLineBytes + 1, 'x') + "\n";
    std::vector<BlackboxMinuteRecord> lastDays;
    for (int i = 0; i < 2 * 1440; ++i) lastDays.push_back(minuteAt(-2 * 1440 + i + 0.5));
    text += jsonLines(lastDays);
    writeFile(file(), text);
    now_ = t0;
    TelemetryBlackboxStore store = makeStore();
    EXPECT_EQ(store.allRecords(), std::vector<BlackboxMinuteRecord>(lastDays.end() - 1440, lastDays.end()));
}

TEST_F(TelemetryBlackboxStoreTest, AddingARecordTrimsTo1440AndTwentyFourHours) {
    // 1440 records, the oldest exactly 24 hours before the closing sample, the next one minute later.
    std::vector<BlackboxMinuteRecord> day;
    for (int i = 0; i < 1440; ++i) day.push_back(minuteAt(i - 1440));
    writeFile(file(), jsonLines(day));
    now_ = t0;
    TelemetryBlackboxStore store = makeStore(5);
    ASSERT_EQ(store.allRecords().size(), 1440u);

    ingest(store, cpuSample(t0 - 5s));
    const auto added = ingest(store, cpuSample(t0));  // day[0] is exactly 24 h old: only the count trims it
    ASSERT_TRUE(added);
    auto records = store.allRecords();
    ASSERT_EQ(records.size(), 1440u);
    EXPECT_EQ(records.front(), day[1]);
    EXPECT_EQ(records.back(), *added);
    EXPECT_EQ(readLines(file()).size(), 1440u);

    // Two more records fall out of the day before this one: more than 24 h older than it.
    ingest(store, cpuSample(t0 + 150s));
    records = store.allRecords();
    EXPECT_EQ(records.size(), 1439u);
    EXPECT_EQ(records.front(), day[3]);
}

// A wall clock that is stepped: buckets and ages follow the steady clock.

TEST_F(TelemetryBlackboxStoreTest, ABucketLastsItsLengthOnTheSteadyClock) {
    // Samples every 10 s of steady time from t0; the wall clock is a day ahead from 20 s to
    // 30 s, then an hour behind. Records close 60 s apart, stamped by their closing samples.
    TelemetryBlackboxStore store = makeStore();
    std::vector<BlackboxMinuteRecord> closed;
    for (int second = 0; second <= 120; second += 10) {
        const auto step = second >= 20 && second <= 30 ? 25h : second > 30 ? -1h : 0h;
        const auto record = store.ingest(cpuSample(t0 + step + std::chrono::seconds(second)),
                                         steadyAt(t0) + std::chrono::seconds(second));
        if (record) closed.push_back(*record);
    }
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].timestamp, t0 - 1h + 60s);
    EXPECT_EQ(closed[1].timestamp, t0 - 1h + 120s);
    EXPECT_EQ(store.allRecords(), closed);
}

TEST_F(TelemetryBlackboxStoreTest, ARecordOfThisRunIsAgedOnTheSteadyClock) {
    TelemetryBlackboxStore store = makeStore(5);
    const SteadyTime s0 = steadyAt(t0);
    store.ingest(cpuSample(t0), s0);
    const auto a = store.ingest(cpuSample(t0 + 5s), s0 + 5s);
    // The wall clock a day ahead: the record closed then is stamped a day ahead, and prunes
    // nothing.
    const auto b = store.ingest(cpuSample(t0 + 25h + 10s), s0 + 10s);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->timestamp, t0 + 25h + 10s);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{*a, *b}));
    EXPECT_EQ(store.records(24, s0 + 10s), (std::vector<BlackboxMinuteRecord>{*a, *b}));
    EXPECT_EQ(idsOf(readFile(file())), (std::vector<UUID>{a->id, b->id}));

    // Back on time: each record goes when it is more than 24 h old on the steady clock.
    const auto c = store.ingest(cpuSample(t0 + 24h + 5s), s0 + 24h + 5s);  // a exactly 24 h old
    ASSERT_TRUE(c);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{*a, *b, *c}));
    const auto d = store.ingest(cpuSample(t0 + 24h + 10s), s0 + 24h + 10s);  // b exactly 24 h old
    ASSERT_TRUE(d);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{*b, *c, *d}));
    EXPECT_EQ(store.records(0.25, s0 + 24h + 10s), (std::vector<BlackboxMinuteRecord>{*c, *d}));
}

TEST_F(TelemetryBlackboxStoreTest, ARecordOfTheFileIsAgedByTheWallClockWhereItWasLeastAhead) {
    // Started with the wall clock three hours ahead (a hardware clock kept in local time, east
    // of UTC), corrected half a minute later. t0 is the true time at start.
    const auto dayOld = minuteAt(-22 * 60);
    const auto older = minuteAt(-24 * 60 - 30);
    writeFile(file(), jsonLines({older, dayOld}));
    now_ = t0 + 3h;
    TelemetryBlackboxStore store = makeStore();
    const SteadyTime s0 = steadyAt(now_);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{older, dayOld}));
    EXPECT_TRUE(store.records(24, s0).empty()) << "25 h old by the clock as it reads";

    store.ingest(cpuSample(t0 + 3h), s0);
    store.ingest(cpuSample(t0 + 30s), s0 + 30s);  // NTP has set the clock right
    EXPECT_EQ(store.records(24, s0 + 30s), std::vector<BlackboxMinuteRecord>{dayOld});
    const auto first = store.ingest(cpuSample(t0 + 60s), s0 + 60s);
    ASSERT_TRUE(first);
    EXPECT_EQ(store.allRecords(), (std::vector<BlackboxMinuteRecord>{dayOld, *first}));
    EXPECT_EQ(idsOf(readFile(file())), (std::vector<UUID>{dayOld.id, first->id}));

    // A clock set back later makes them younger, never older: it may be the one that is right.
    store.ingest(cpuSample(t0 - 2h + 90s), s0 + 90s);
    store.ingest(cpuSample(t0 + 2h + 100s), s0 + 100s);
    EXPECT_EQ(store.records(24, s0 + 2h + 60s), (std::vector<BlackboxMinuteRecord>{dayOld, *first}));
}

// Records of earlier runs wait for a wall clock that can be trusted.

bool holds(const std::vector<BlackboxMinuteRecord>& records, const BlackboxMinuteRecord& record) {
    return std::find(records.begin(), records.end(), record) != records.end();
}

TEST_F(TelemetryBlackboxStoreTest, ARecordOfTheFileIsPrunedByAgeOnlyOnceTheWallClockIsTrusted) {
    // A record 24 h 10 min old at start-up and one 23 h old; samples every 10 s, a record each
    // minute. The old one goes with the first record written once the clock is trusted: when the
    // system reports it synchronised, or after 15 minutes without a step.
    const auto stale = minuteAt(-24 * 60 - 10);
    const auto dayOld = minuteAt(-23 * 60);
    using Offset = std::function<std::chrono::microseconds(int second)>;
    struct Case {
        const char* name;
        std::optional<int> synchronisedAt;
        Offset wallOffset;
        int trustedAt;
    };
    const Offset none = [](int) { return 0us; };
    const std::vector<Case> cases{
        {"synchronised after 5 min", 300, none, 300},
        {"never synchronised", std::nullopt, none, 900},
        {"slewed as fast as chrony slews, 83 ms a second", std::nullopt, [](int second) { return second * 83'333us; },
         900},
        {"stepped a day ahead after 10 min", std::nullopt, [](int second) { return second >= 600 ? 25h : 0h; }, 1500},
        {"stepped 6 s back after 10 min", std::nullopt, [](int second) { return second >= 600 ? -6s : 0s; }, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), jsonLines({stale, dayOld}));
        synchronisation_->setSynchronised(false);
        now_ = t0;
        TelemetryBlackboxStore store = makeStore();
        for (int second = 0; second <= c.trustedAt; second += 10) {
            if (second == c.synchronisedAt) synchronisation_->setSynchronised(true);
            const auto elapsed = std::chrono::seconds(second);
            store.ingest(cpuSample(t0 + elapsed + c.wallOffset(second)), steadyAt(t0) + elapsed);
            const auto records = store.allRecords();
            EXPECT_EQ(holds(records, stale), second < c.trustedAt) << second;
            ASSERT_TRUE(holds(records, dayOld)) << second;
        }
        EXPECT_EQ(idsOf(readFile(file())).front(), dayOld.id);
    }
}

TEST_F(TelemetryBlackboxStoreTest, AStepThatComesWithSynchronisationIsSeenBeforeTheFileIsPruned) {
    // Started 30 h ahead. The time service sets the clock right and reports it synchronised after
    // the sample that closes the first minute was taken, before its record is written.
    const auto dayOld = minuteAt(-23 * 60);
    const auto stale = minuteAt(-24 * 60 - 10);
    writeFile(file(), jsonLines({stale, dayOld}));
    synchronisation_->setSynchronised(false);
    const SteadyTime s0 = steadyAt(t0);
    Date wall = t0 + 30h;
    SteadyTime steady = s0;
    TelemetryBlackboxStore store(file(), 60, ClockPair{[&] { return wall; }, [&] { return steady; }}, synchronisation_);
    for (int second = 0; second < 60; second += 10) {
        store.ingest(cpuSample(t0 + 30h + std::chrono::seconds(second)), s0 + std::chrono::seconds(second));
    }
    wall = t0 + 60s;
    steady = s0 + 60s;
    synchronisation_->setSynchronised(true);
    ASSERT_TRUE(store.ingest(cpuSample(t0 + 30h + 60s), s0 + 60s));
    const auto records = store.allRecords();
    EXPECT_TRUE(holds(records, dayOld));
    EXPECT_FALSE(holds(records, stale));
}

TEST_F(TelemetryBlackboxStoreTest, AClockBehindAtStartUpAgesTheFileAfreshOnceItIsTrusted) {
    // Started with the wall clock 5 h behind (a hardware clock kept in local time, west of UTC),
    // so a record 24 h 10 min old reads as 19 h 10 min old; the clock is set right at 2 min.
    // The record goes with the first minute written once the clock is trusted, not 4 h 50 min
    // into the run; one 23 h old stays.
    const auto stale = minuteAt(-24 * 60 - 10);
    const auto dayOld = minuteAt(-23 * 60);
    struct Case {
        const char* name;
        bool reportedSynchronised;
        int trustedAt;
    };
    const std::vector<Case> cases{
        {"reported synchronised as it is set right", true, 120},
        {"never reported synchronised: trusted 15 min after the step", false, 120 + 900},
    };
    const SteadyTime s0 = steadyAt(t0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), jsonLines({stale, dayOld}));
        synchronisation_->setSynchronised(false);
        Date wall = t0 - 5h;
        SteadyTime steady = s0;
        TelemetryBlackboxStore store(file(), 60, ClockPair{[&] { return wall; }, [&] { return steady; }},
                                     synchronisation_);
        for (int second = 0; second <= c.trustedAt + 60; second += 10) {
            steady = s0 + std::chrono::seconds(second);
            wall = t0 + std::chrono::seconds(second) - (second < 120 ? 5h : 0h);
            if (second == 120 && c.reportedSynchronised) synchronisation_->setSynchronised(true);
            store.ingest(cpuSample(wall), steady);
            const auto records = store.allRecords();
            EXPECT_EQ(holds(records, stale), second < c.trustedAt) << second;
            ASSERT_TRUE(holds(records, dayOld)) << second;
        }
        EXPECT_EQ(store.records(24, steady).front(), dayOld);
    }
}

TEST_F(TelemetryBlackboxStoreTest, TheRecordWrittenAtQuitPrunesNoRecordOfAnEarlierRun) {
    // A trusted clock and a record of the file 24 h 10 min old: the minute written at quit keeps
    // it, in memory and in the file; a minute captured while running prunes it.
    const auto stale = minuteAt(-24 * 60 - 10);
    writeFile(file(), jsonLines({stale}));
    TelemetryBlackboxStore store = makeStore();
    now_ = t0 + 20s;
    ingest(store, cpuSample(t0));
    store.flushAtQuit();
    ASSERT_EQ(store.allRecords().size(), 2u);
    EXPECT_EQ(store.allRecords().front(), stale);
    EXPECT_EQ(idsOf(readFile(file())).front(), stale.id);

    ingest(store, cpuSample(t0 + 10s));
    store.flushPending();
    EXPECT_EQ(store.allRecords().size(), 2u);
    EXPECT_FALSE(holds(store.allRecords(), stale));
}

TEST_F(TelemetryBlackboxStoreTest, UntilTheClockIsTrustedTheFileHoldsItsRecordsAndTheLast1440OfThisRun) {
    // A full day read from the file, and a wall clock stepped 10 s every 10 minutes, so never
    // trusted: this run's 5-second records beyond 1440 push out this run's oldest, not the file's.
    const auto memory = testing::memoryBackedTemp();
    const auto tempRoot = memory ? std::make_unique<test::ScopedEnv>("TMPDIR", memory) : nullptr;
    const test::TempDir folder;
    const fs::path path = folder / "blackbox-24h.jsonl";
    std::vector<BlackboxMinuteRecord> day;
    for (int i = 0; i < 1440; ++i) day.push_back(minuteAt(i - 1440 + 0.5));
    writeFile(path, jsonLines(day));
    synchronisation_->setSynchronised(false);
    TelemetryBlackboxStore store(path, 5, clock(), synchronisation_);
    std::vector<BlackboxMinuteRecord> ofThisRun;
    for (int second = 0; ofThisRun.size() < 1442; second += 5) {
        const auto elapsed = std::chrono::seconds(second);
        const auto stepped = std::chrono::seconds(10 * (second / 600));
        if (const auto record = store.ingest(cpuSample(t0 + elapsed + stepped), steadyAt(t0) + elapsed)) {
            ofThisRun.push_back(*record);
        }
    }
    std::vector<BlackboxMinuteRecord> expected = day;
    expected.insert(expected.end(), ofThisRun.begin() + 2, ofThisRun.end());
    EXPECT_EQ(store.allRecords(), expected);
    EXPECT_EQ(readLines(path).size(), 2880u);
}

TEST_F(TelemetryBlackboxStoreTest, ExportIsASortedPrettyArrayOfTheRecords) {
    TelemetryBlackboxStore store = makeStore(5);
    EXPECT_EQ(store.exportJSON(), "[]");
    ingest(store, cpuSample(t0, 10));
    ingest(store, cpuSample(t0 + 5s, 20));
    const std::string json = store.exportJSON();
    EXPECT_EQ(json, Json::parse(json).dump(2));
    EXPECT_EQ(fromJSON<std::vector<BlackboxMinuteRecord>>(Json::parse(json)), store.allRecords());
}

// Window selection.

TEST_F(TelemetryBlackboxStoreTest, TheWindowReachesBackTheHoursGivenButAtLeastAQuarterHour) {
    const std::vector<BlackboxMinuteRecord> lines{minuteAt(-24 * 60 - 1), minuteAt(-24 * 60), minuteAt(-16),
                                                  minuteAt(-15),          minuteAt(-1),       minuteAt(5)};
    writeFile(file(), jsonLines(lines));
    now_ = t0 - 10min;  // keeps every line at load
    TelemetryBlackboxStore store = makeStore();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, std::vector<BlackboxMinuteRecord>>> cases{
        {0.1, {lines[3], lines[4], lines[5]}},
        {nan, {lines[3], lines[4], lines[5]}},
        {-2, {lines[3], lines[4], lines[5]}},
        {24, {lines[1], lines[2], lines[3], lines[4], lines[5]}},
        {std::numeric_limits<double>::infinity(), lines},
    };
    for (const auto& [hours, expected] : cases) {
        EXPECT_EQ(store.records(hours, steadyAt(t0)), expected) << hours;
        EXPECT_EQ(store.analyze(hours, steadyAt(t0)).recordCount, static_cast<std::int64_t>(expected.size())) << hours;
    }
}

// Window report.

BlackboxMinuteRecord withTemp(double minutes, std::optional<double> peakTemp, double peakCPU = 0) {
    BlackboxMinuteRecord r = minuteAt(minutes);
    r.peakTempCelsius = peakTemp;
    r.peakCPUPercent = peakCPU;
    return r;
}

TEST(BlackboxWindowReport, AnEmptyWindowReportsNothing) {
    EXPECT_EQ(BlackboxWindowReport::analyze({}), BlackboxWindowReport{});
}

TEST(BlackboxWindowReport, HottestAndBusiestAreTheEarliestOfTheHighest) {
    const std::vector<BlackboxMinuteRecord> noTemps{withTemp(0, std::nullopt, 5), withTemp(1, std::nullopt, 5)};
    auto report = BlackboxWindowReport::analyze(noTemps);
    EXPECT_EQ(report.hottestRecord, noTemps[0]);
    EXPECT_EQ(report.busiestRecord, noTemps[0]);

    const std::vector<BlackboxMinuteRecord> window{withTemp(0, 60, 10), withTemp(1, 80, 90), withTemp(2, 80, 90),
                                                   withTemp(3, std::nullopt, 20)};
    report = BlackboxWindowReport::analyze(window);
    EXPECT_EQ(report.hottestRecord, window[1]);
    EXPECT_EQ(report.busiestRecord, window[1]);
    EXPECT_EQ(report.recordCount, 4);
}

TEST(BlackboxWindowReport, ThrottledMinutesCountSeriousAndCritical) {
    std::vector<BlackboxMinuteRecord> window;
    for (auto state : {SystemThermalState::nominal, SystemThermalState::fair, SystemThermalState::serious,
                       SystemThermalState::critical, SystemThermalState::serious}) {
        window.push_back(minuteAt(static_cast<double>(window.size())));
        window.back().thermalState = state;
    }
    EXPECT_EQ(BlackboxWindowReport::analyze(window).throttledMinutes, 3);
}

TEST(BlackboxWindowReport, BatteryDeltaAndDrainFromTheFirstAndLastChargedRecords) {
    struct Case {
        std::vector<std::pair<double, std::optional<std::int64_t>>> minutesAndCharge;
        std::optional<std::int64_t> delta;
        std::optional<double> drain;
    };
    const std::vector<Case> cases{
        {{{0, std::nullopt}, {1, 80}, {91, 77}, {181, 74}, {182, std::nullopt}}, -6, 2.0},
        {{{0, 80}, {3, 79}}, -1, std::nullopt},  // under 0.08 hours
        {{{0, 80}, {4.8, 79}}, -1, 1 / 0.08},    // exactly 0.08 hours
        {{{0, 50}, {60, 60}}, 10, std::nullopt},
        {{{0, 50}, {60, 50}}, 0, std::nullopt},
        {{{0, 50}, {60, std::nullopt}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<BlackboxMinuteRecord> window;
        for (const auto& [minutes, charge] : c.minutesAndCharge) {
            window.push_back(minuteAt(minutes));
            window.back().batteryPercent = charge;
        }
        const auto report = BlackboxWindowReport::analyze(window);
        EXPECT_EQ(report.batteryDeltaPercent, c.delta) << c.minutesAndCharge.size();
        ASSERT_EQ(report.batteryDrainPerHour.has_value(), c.drain.has_value());
        if (c.drain) {
            EXPECT_NEAR(*report.batteryDrainPerHour, *c.drain, 1e-9);
        }
    }
}

TEST(BlackboxWindowReport, AverageWattsOverTheRecordsThatHaveOne) {
    std::vector<BlackboxMinuteRecord> window{minuteAt(0), minuteAt(1), minuteAt(2)};
    EXPECT_FALSE(BlackboxWindowReport::analyze(window).avgWatts);
    window[0].avgWatts = 10;
    window[2].avgWatts = 20;
    EXPECT_EQ(BlackboxWindowReport::analyze(window).avgWatts, 15);
}

TEST(BlackboxWindowReport, CulpritsRankByAppearancesThenPeakCPUAndKeepSix) {
    std::vector<BlackboxMinuteRecord> window;
    auto busiest = [&](const std::string& name, double cpu, std::optional<double> temp = std::nullopt) {
        BlackboxMinuteRecord r = minuteAt(static_cast<double>(window.size()));
        r.topCulpritName = name;
        r.topCulpritCPUPercent = cpu;
        r.peakTempCelsius = temp;
        window.push_back(r);
    };
    for (int i = 0; i < 5; ++i) busiest("A", 20 + 5 * i, 50 + i);
    for (int i = 0; i < 5; ++i) busiest("B", 90 - i);
    for (int i = 0; i < 7; ++i) busiest("C", 10);
    busiest("", 99);  // an empty name counts for nobody
    BlackboxMinuteRecord unnamed = minuteAt(100);
    window.push_back(unnamed);

    auto report = BlackboxWindowReport::analyze(window);
    ASSERT_EQ(report.topCulprits.size(), 3u);
    EXPECT_EQ(report.topCulprits[0],
              (BlackboxCulpritSummary{.id = "C", .name = "C", .appearances = 7, .peakCPUPercent = 10}));
    EXPECT_EQ(report.topCulprits[1],
              (BlackboxCulpritSummary{.id = "B", .name = "B", .appearances = 5, .peakCPUPercent = 90}));
    EXPECT_EQ(report.topCulprits[2],
              (BlackboxCulpritSummary{
                  .id = "A", .name = "A", .appearances = 5, .peakCPUPercent = 40, .peakTempCelsius = 54}));

    for (const char* name : {"D", "E", "F", "G", "H"}) busiest(name, 1);
    report = BlackboxWindowReport::analyze(window);
    EXPECT_EQ(report.topCulprits.size(), 6u);
}

}  // namespace
}  // namespace vexo
