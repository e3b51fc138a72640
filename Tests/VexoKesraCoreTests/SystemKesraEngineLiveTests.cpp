#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "Support/Eventually.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"
#include "VexoKesraCoreTests/ProcessorTime.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

std::int64_t memTotalBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::int64_t kib = 0;
    while (meminfo >> key >> kib) {
        if (key == "MemTotal:") return kib * 1024;
        meminfo.ignore(64, '\n');
    }
    return 0;
}

/// Two samples of this machine through the engine's own readers, with this test process busy on
/// one core in between: the snapshot carries the real processor count, memory, load averages and
/// the busiest processes, this one among them.
TEST(SystemKesraEngineOnThisMachine, ReportsRealCPUMemoryLoadAndProcesses) {
    const auto machine = LinuxMachine::facilities();
    const auto profile = HardwareProfileReader::read(*machine.machineFacts);
    const auto clock = SystemKesraEngine::Clock::system();
    SystemKesraEngine engine(profile, SystemReaders::make(machine, profile, clock), clock);
    SystemKesraEngine::SampleOptions options = SystemKesraEngine::SampleOptions::full();
    options.minProcessRefreshSeconds = 0;
    // Room for every busy process of a loaded build machine, so this one is surely listed.
    options.processLimit = 256;

    // The engine's figure for this process covers the time between its two samples. This
    // process's processor time and the clock, read around both samples and between them, bound
    // that figure, to within the clock ticks /proc counts in. On a loaded machine the busy
    // thread gets less of a core, and the bounds move with it.
    using testing::processorTime;
    using Steady = std::chrono::steady_clock;
    const auto outerStart = Steady::now();
    const auto outerStartTime = processorTime();
    engine.sample(options, TemperatureUnit::celsius);
    const auto innerStart = Steady::now();
    const auto innerStartTime = processorTime();
    std::atomic<bool> stop{false};
    std::thread spinner([&stop] {
        volatile std::uint64_t sink = 0;
        while (!stop.load(std::memory_order_relaxed)) sink = sink + 1;
    });
    // Busy until this process has used half a second of processor time, however long that takes.
    EXPECT_TRUE(test::eventually([&] { return processorTime() - innerStartTime >= 500ms; }, 60s));
    const auto innerEnd = Steady::now();
    const auto innerEndTime = processorTime();
    const auto before = std::chrono::system_clock::now();
    double loadBefore[3] = {};
    ASSERT_EQ(getloadavg(loadBefore, 3), 3);
    const SystemKesraSnapshot s = engine.sample(options, TemperatureUnit::celsius);
    const auto outerEnd = Steady::now();
    const auto outerEndTime = processorTime();
    double loadAfter[3] = {};
    ASSERT_EQ(getloadavg(loadAfter, 3), 3);
    stop = true;
    spinner.join();

    EXPECT_GE(s.timestamp, before);
    EXPECT_LE(s.timestamp, std::chrono::system_clock::now());

    EXPECT_EQ(s.cpu.perCore.size(), static_cast<std::size_t>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(s.cpu.totalPercent(), 0.0);
    EXPECT_GT(s.cpu.uptimeSeconds, 0.0);
    // The kernel may renew its load averages while the engine samples: the engine's lie between
    // the ones read before and after.
    for (const auto& [engineLoad, index] : {std::pair{s.cpu.loadAverage1m, 0}, std::pair{s.cpu.loadAverage15m, 2}}) {
        EXPECT_GE(engineLoad, std::min(loadBefore[index], loadAfter[index]) - 0.01) << index;
        EXPECT_LE(engineLoad, std::max(loadBefore[index], loadAfter[index]) + 0.01) << index;
    }

    const std::int64_t total = memTotalBytes();
    ASSERT_GT(total, 0);
    EXPECT_EQ(s.memory.totalBytes, total);
    EXPECT_GT(s.memory.usedBytes, 0);
    EXPECT_LE(s.memory.usedBytes, s.memory.totalBytes);

    ASSERT_FALSE(s.topCPUProcesses.empty());
    ASSERT_FALSE(s.topMemoryProcesses.empty());
    EXPECT_GE(s.topCPUProcesses.front().cpuPercent, s.topCPUProcesses.back().cpuPercent);
    const auto self = std::find_if(s.topCPUProcesses.begin(), s.topCPUProcesses.end(),
                                   [](const TopProcessEntry& e) { return e.pid == getpid(); });
    ASSERT_NE(self, s.topCPUProcesses.end());
    const auto slack = testing::procTickSlack();
    EXPECT_GT(self->cpuPercent, testing::percentOfACore(innerEndTime - innerStartTime - slack, outerEnd - outerStart));
    EXPECT_LT(self->cpuPercent, testing::percentOfACore(outerEndTime - outerStartTime + slack, innerEnd - innerStart));
    EXPECT_EQ(self->name, "VexoKesraCoreTests");
    EXPECT_GE(self->threadCount, 1);

    EXPECT_FALSE(s.healthReport.insights.empty());
}

}  // namespace
}  // namespace vexo
