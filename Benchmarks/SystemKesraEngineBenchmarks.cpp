// Cost of one whole sample of this machine through the engine: every reader the full option set
// asks, the busiest processes included, the latency probe off, the health report attached.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <vector>

#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "Platform/MachineFacts/MachineFacts.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace {

using vexo::SystemKesraEngine;

std::size_t runningProcesses() {
    std::size_t count = 0;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) ++count;
        }
        ::closedir(proc);
    }
    return count;
}

/// Sleeping children that raise the machine's process count to `target` while this object lives.
class SleepingChildren {
public:
    explicit SleepingChildren(std::size_t target) {
        char program[] = "/bin/sleep";
        char duration[] = "3600";
        char* const argv[] = {program, duration, nullptr};
        for (std::size_t count = runningProcesses(); count < target; ++count) {
            pid_t child = 0;
            if (::posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) break;
            children_.push_back(child);
        }
    }
    ~SleepingChildren() {
        for (const pid_t child : children_) ::kill(child, SIGKILL);
        for (const pid_t child : children_) ::waitpid(child, nullptr, 0);
    }
    SleepingChildren(const SleepingChildren&) = delete;
    SleepingChildren& operator=(const SleepingChildren&) = delete;

private:
    std::vector<pid_t> children_;
};

/// Argument: the number of processes on the machine during the run (0: as many as there are).
void EngineSampleWithProcesses(benchmark::State& state) {
    const SleepingChildren crowd(static_cast<std::size_t>(state.range(0)));
    // Each sample is 3 s after the previous one, as with the application's process refresh, so
    // every pass ranks the processes with real rates.
    auto wall = std::chrono::system_clock::now();
    auto monotonic = std::chrono::steady_clock::now();
    const auto machine = vexo::LinuxMachine::facilities();
    const auto profile = vexo::HardwareProfileReader::read(*machine.machineFacts);
    SystemKesraEngine engine(profile, vexo::SystemReaders::make(machine, profile, SystemKesraEngine::Clock::system()),
                             SystemKesraEngine::Clock{
                                 .wall = [&wall] { return wall += std::chrono::seconds(3); },
                                 .monotonic = [&monotonic] { return monotonic += std::chrono::seconds(3); },
                             });
    SystemKesraEngine::SampleOptions options = SystemKesraEngine::SampleOptions::full();
    options.includeLatencyAndVPN = false;
    engine.sample(options, vexo::TemperatureUnit::celsius);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.sample(options, vexo::TemperatureUnit::celsius));
    }
    state.counters["processes"] = static_cast<double>(runningProcesses());
}
BENCHMARK(EngineSampleWithProcesses)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
