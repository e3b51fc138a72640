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
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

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

    engine.sample(options, TemperatureUnit::celsius);
    std::atomic<bool> stop{false};
    std::thread spinner([&stop] {
        volatile std::uint64_t sink = 0;
        while (!stop.load(std::memory_order_relaxed)) sink = sink + 1;
    });
    std::this_thread::sleep_for(400ms);
    const auto before = std::chrono::system_clock::now();
    const SystemKesraSnapshot s = engine.sample(options, TemperatureUnit::celsius);
    stop = true;
    spinner.join();

    EXPECT_GE(s.timestamp, before);
    EXPECT_LE(s.timestamp, std::chrono::system_clock::now());

    EXPECT_EQ(s.cpu.perCore.size(), static_cast<std::size_t>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(s.cpu.totalPercent(), 0.0);
    EXPECT_GT(s.cpu.uptimeSeconds, 0.0);
    double load[3] = {};
    ASSERT_EQ(getloadavg(load, 3), 3);
    EXPECT_NEAR(s.cpu.loadAverage1m, load[0], 1.0);
    EXPECT_NEAR(s.cpu.loadAverage15m, load[2], 1.0);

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
    EXPECT_GT(self->cpuPercent, 20.0);
    EXPECT_EQ(self->name, "VexoKesraCoreTests");
    EXPECT_GE(self->threadCount, 1);

    EXPECT_FALSE(s.healthReport.insights.empty());
}

}  // namespace
}  // namespace vexo
