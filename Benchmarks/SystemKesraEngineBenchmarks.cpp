// Cost of one whole sample of this machine through the engine: every reader the full option set
// asks, the busiest processes included, the latency probe off, the health report attached.
#include <benchmark/benchmark.h>

#include <chrono>

#include "ProcessCrowd.hpp"
#include "SteppedEngine.hpp"

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace {

using vexo::SystemKesraEngine;

/// Argument: the number of processes on the machine during the run (0: as many as there are).
void EngineSampleWithProcesses(benchmark::State& state) {
    const vexo::benchmarks::ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    // Each sample is 3 s after the previous one, as with the application's process refresh, so
    // every pass ranks the processes with real rates.
    vexo::benchmarks::SteppedEngine stepped(std::chrono::seconds(3));
    SystemKesraEngine& engine = *stepped.engine;
    SystemKesraEngine::SampleOptions options = SystemKesraEngine::SampleOptions::full();
    options.includeLatencyAndVPN = false;
    engine.sample(options, vexo::TemperatureUnit::celsius);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.sample(options, vexo::TemperatureUnit::celsius));
    }
    state.counters["processes"] = static_cast<double>(vexo::benchmarks::runningProcesses());
}
BENCHMARK(EngineSampleWithProcesses)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
