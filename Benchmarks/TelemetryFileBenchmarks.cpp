// Cost of the two telemetry files at their largest: closing one blackbox minute into a store that
// holds 1440 records (fold, prune, rewrite the 1440-line file atomically), and saving a flight
// file of 50 runs (stop a one-sample run, encode, rewrite atomically); and the start-up cost of a
// blackbox file far larger than the store writes (200 MB of records: loading the store). The
// files go to a private folder under the system's temporary folder; the atomic write includes
// its fsync.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "VexoKesraCore/Services/FlightRecorderService.hpp"
#include "VexoKesraCore/Services/TelemetryBlackboxStore.hpp"

namespace {

using namespace vexo;
using namespace std::chrono_literals;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

SystemKesraSnapshot busySample(Date when) {
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(when);
    s.cpu.userPercent = 42;
    s.memory.totalBytes = 16'000'000'000;
    s.memory.usedBytes = 9'000'000'000;
    s.thermal.cpuAverageCelsius = 61;
    s.power.systemTotalWatts = 18;
    s.battery.hasBattery = true;
    s.battery.chargePercent = 77;
    s.topCPUProcesses = {TopProcessEntry::make(4242, "cc1plus", "", 98.5, 734003200, 1, 0, 0, 0)};
    s.topMemoryProcesses = s.topCPUProcesses;
    return s;
}

void BlackboxAppendOneMinute(benchmark::State& state) {
    ScratchFolder folder;
    Date when = std::chrono::system_clock::now();
    SteadyTime steady = SteadyClock::now();
    TelemetryBlackboxStore store(folder.path() / "blackbox-24h.jsonl", 60,
                                 ClockPair{[&] { return when; }, [&] { return steady; }});
    // Fill to 1440 records one minute apart.
    for (int i = 0; i <= 1440; ++i) {
        store.ingest(busySample(when), steady);
        when += 60s;
        steady += 60s;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.ingest(busySample(when), steady));
        when += 60s;
        steady += 60s;
    }
    state.counters["records"] = static_cast<double>(store.allRecords().size());
}
BENCHMARK(BlackboxAppendOneMinute)->Unit(benchmark::kMicrosecond);

void FlightSaveFiftyRuns(benchmark::State& state) {
    ScratchFolder folder;
    FlightRecorderService recorder(folder.path() / "flight-recordings.json");
    Date when = std::chrono::system_clock::now();
    SteadyTime steady = SteadyClock::now();
    const SystemKesraSnapshot sample = busySample(when);
    for (auto _ : state) {
        recorder.start("benchmark", {when, steady});
        recorder.ingest(sample, steady);
        benchmark::DoNotOptimize(recorder.stop(steady + 30s));
        when += 60s;
        steady += 60s;
    }
    state.counters["runs"] = static_cast<double>(recorder.allRuns().size());
}
BENCHMARK(FlightSaveFiftyRuns)->Unit(benchmark::kMicrosecond);

void BlackboxLoad200MBFile(benchmark::State& state) {
    ScratchFolder folder;
    const auto file = folder.path() / "blackbox-24h.jsonl";
    Date when = std::chrono::system_clock::now();
    SteadyTime steady = SteadyClock::now();
    {
        // One minute's record, its line repeated to 200 MB.
        TelemetryBlackboxStore store(file, 60, ClockPair{[&] { return when; }, [&] { return steady; }});
        store.ingest(busySample(when), steady);
        store.ingest(busySample(when + 60s), steady + 60s);
    }
    std::string line;
    {
        std::ifstream in(file);
        std::getline(in, line);
    }
    line += '\n';
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (std::size_t written = 0; written < 200'000'000; written += line.size()) out << line;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        TelemetryBlackboxStore store(file, 60, ClockPair{[&] { return when; }, [&] { return steady; }});
        records = store.allRecords().size();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BlackboxLoad200MBFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
