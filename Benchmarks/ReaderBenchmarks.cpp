// Cost of the sampling readers on this machine: the process sampler at a given number of
// processes, and the CPU and memory readers that run on every sample.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ProcessCrowd.hpp"

#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/CPUTelemetryReader.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Readers/MemoryTelemetryReader.hpp"
#include "VexoKesraCore/Readers/TopProcessSampler.hpp"

namespace {

using vexo::benchmarks::ProcessCrowd;

std::size_t processCount() {
    vexo::platform::LinuxProcessTable table;
    std::vector<std::int32_t> pids;
    table.listAllPids(pids);
    return pids.size();
}

void TopProcessSamplerSample(benchmark::State& state) {
    const ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    vexo::TopProcessSampler sampler(std::make_shared<vexo::platform::LinuxProcessTable>());
    // Sample times 3 s apart, as the engine's process refresh, so every pass computes rates.
    auto now = std::chrono::steady_clock::now();
    sampler.sample(8, now);
    std::size_t listed = 0;
    for (auto _ : state) {
        now += std::chrono::seconds(3);
        const auto result = sampler.sample(8, now);
        listed = result.topMemory.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["processes"] = static_cast<double>(processCount());
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(TopProcessSamplerSample)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// The first pass over every process: no kept files yet, every one is opened.
void TopProcessSamplerFirstPass(benchmark::State& state) {
    const ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        vexo::TopProcessSampler sampler(std::make_shared<vexo::platform::LinuxProcessTable>());
        benchmark::DoNotOptimize(sampler.sample(8, std::chrono::steady_clock::now()));
    }
}
BENCHMARK(TopProcessSamplerFirstPass)->Arg(200)->Unit(benchmark::kMicrosecond);

/// One pass of the process table alone: the task figures of every process, with (second
/// argument 1) or without the disk counters.
void ProcessTablePass(benchmark::State& state) {
    const ProcessCrowd crowd(static_cast<std::size_t>(state.range(0)));
    vexo::platform::LinuxProcessTable table;
    std::vector<std::int32_t> pids;
    for (auto _ : state) {
        table.listAllPids(pids);
        for (auto pid : pids) {
            benchmark::DoNotOptimize(table.taskInfo(pid));
            if (state.range(1)) benchmark::DoNotOptimize(table.resourceUsage(pid));
        }
    }
    state.counters["cached"] = static_cast<double>(table.cachedDescriptorCount());
    state.counters["budget"] = static_cast<double>(table.descriptorBudget());
}
BENCHMARK(ProcessTablePass)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void CPUAndMemoryReaders(benchmark::State& state) {
    const auto machine = vexo::LinuxMachine::facilities();
    const auto profile = vexo::HardwareProfileReader::read(*machine.machineFacts);
    vexo::CPUTelemetryReader cpu(profile.performanceCores, profile.efficiencyCores, machine.hostStatistics);
    vexo::MemoryTelemetryReader memory(machine.virtualMemory, machine.machineFacts);
    for (auto _ : state) {
        const auto now = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cpu.sample());
        benchmark::DoNotOptimize(memory.sample(now));
    }
}
BENCHMARK(CPUAndMemoryReaders)->Unit(benchmark::kMicrosecond);

void HardwareProfileRead(benchmark::State& state) {
    const vexo::platform::LinuxMachineFacts facts;
    for (auto _ : state) benchmark::DoNotOptimize(vexo::HardwareProfileReader::read(facts));
}
BENCHMARK(HardwareProfileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
