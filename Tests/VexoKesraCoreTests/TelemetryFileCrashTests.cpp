// A process killed with SIGKILL while it saves never leaves a truncated or undecodable file: the
// flight recordings and the blackbox are only ever replaced whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ClockSynchronisation/FakeClockSynchronisation.hpp"
#include "TelemetryFileTestSupport.hpp"
#include "VexoKesraCore/Services/FlightRecorderService.hpp"
#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readFile;
using testing::writeFile;

constexpr int kills = 200;

/// Saves both files in a loop until killed: each pass stops one flight run (a file of 50 runs)
/// and closes one blackbox bucket (a file of 1440 lines).
[[noreturn]] void saveForever(FlightRecorderService& recorder, TelemetryBlackboxStore& blackbox,
                              std::atomic<std::int64_t>* saves) {
    try {
        Date when = std::chrono::system_clock::now();
        SteadyTime steady = SteadyClock::now();
        SystemKesraSnapshot sample = SystemKesraSnapshot::placeholder(when);
        sample.cpu.userPercent = 12.5;
        sample.thermal.cpuAverageCelsius = 55;
        sample.topCPUProcesses = {TopProcessEntry::make(7, "worker", "", 80, 1 << 20, 1, 0, 0, 0)};
        for (;;) {
            recorder.start("crash loop", {when, steady});
            recorder.ingest(sample, steady);
            recorder.stop(steady + 1s);
            saves->fetch_add(1);
            when += 5s;
            steady += 5s;
            sample.timestamp = when;
            blackbox.ingest(sample, steady);
            saves->fetch_add(1);
        }
    } catch (const std::exception&) {
        ::_exit(3);
    }
}

TEST(TelemetryFileCrash, KilledWhileSavingLeavesEveryFileWholeAndDecodable) {
    // A killed process loses nothing that reached the page cache.
    const auto memory = testing::memoryBackedTemp();
    const auto tempRoot = memory ? std::make_unique<test::ScopedEnv>("TMPDIR", memory) : nullptr;
    test::TempDir folder;
    const fs::path flightFile = folder / "flight-recordings.json";
    const fs::path blackboxFile = folder / "blackbox-24h.jsonl";

    // Both files start full, so every save rewrites a file of the largest size.
    {
        FlightRecorderService seeder(flightFile);
        const Date start = std::chrono::system_clock::now();
        const SteadyTime steady = SteadyClock::now();
        for (int i = 0; i < 50; ++i) {
            seeder.start("seed " + std::to_string(i), {start, steady});
            seeder.ingest(SystemKesraSnapshot::placeholder(start), steady);
            seeder.stop(steady + 1s);
        }
        std::string lines;
        // Half a minute apart: the last 12 hours, so only the count trims while the children save.
        for (int i = 1439; i >= 0; --i) {
            lines += toJSON(BlackboxMinuteRecord{.id = UUID::random(),
                                                 .timestamp = start - i * 30s,
                                                 .avgCPUPercent = 10,
                                                 .topCulpritName = "seed",
                                                 .topCulpritCPUPercent = 10})
                         .dump() +
                     "\n";
        }
        writeFile(blackboxFile, lines);
    }
    // Loaded once here; every child saves from its own copy of them.
    FlightRecorderService recorder(flightFile);
    // A synchronised clock: every save prunes to the 1440 records kept.
    TelemetryBlackboxStore blackbox(blackboxFile, 5, ClockPair::system(),
                                    std::make_shared<platform::FakeClockSynchronisation>(true));
    ASSERT_EQ(recorder.allRuns().size(), 50u);
    ASSERT_EQ(blackbox.allRecords().size(), 1440u);

    auto* saves = static_cast<std::atomic<std::int64_t>*>(
        ::mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(saves, MAP_FAILED);
    new (saves) std::atomic<std::int64_t>(0);

    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3'000);

    for (int kill = 0; kill < kills; ++kill) {
        const std::int64_t savesBefore = saves->load();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(recorder, blackbox, saves);
        // Once the child has finished a first save it is always inside one; kill it somewhere in
        // the saves that follow.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (saves->load() == savesBefore && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50us);
        }
        const bool saving = saves->load() > savesBefore;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(saving) << "the child never saved, kill " << kill;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << " status " << status;

        const std::string flight = readFile(flightFile);
        std::vector<FlightRecordingRun> runs;
        ASSERT_NO_THROW(runs = fromJSON<std::vector<FlightRecordingRun>>(Json::parse(flight))) << "kill " << kill;
        ASSERT_EQ(runs.size(), 50u) << "kill " << kill;

        const std::string jsonl = readFile(blackboxFile);
        ASSERT_FALSE(jsonl.empty()) << "kill " << kill;
        ASSERT_EQ(jsonl.back(), '\n') << "kill " << kill;
        std::size_t lines = 0;
        for (std::size_t start = 0; start < jsonl.size();) {
            const std::size_t end = jsonl.find('\n', start);
            ASSERT_NO_THROW(fromJSON<BlackboxMinuteRecord>(Json::parse(jsonl.substr(start, end - start))))
                << "kill " << kill << " line " << lines;
            ++lines;
            start = end + 1;
        }
        ASSERT_EQ(lines, 1440u) << "kill " << kill;
    }
    ::munmap(saves, sizeof(std::atomic<std::int64_t>));
}

}  // namespace
}  // namespace vexo
