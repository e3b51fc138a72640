/*
 * Tests SystemKesraEngineSampleSource over the Linux machine facilities, with one facility swapped
 * in each test. The first scripts a fake virtual-memory source with two readings and checks that
 * each sample's memory reading and its snapshot figures come from the same reading. The second
 * uses a LinuxProcessTable whose count of cached process files can be read. It checks that a
 * sample without processes closes those files and repeats the last lists, and that the next sample
 * with processes caches them again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Platform/VirtualMemoryStatistics/FakeVirtualMemoryStatistics.hpp"
#include "VexoKesraApp/ViewModels/SystemKesraEngineSampleSource.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"

namespace vexo {
namespace {

using Reading = platform::VirtualMemoryStatistics::Reading;

/// What a sample reads in the tray-only state: no source with a switch, no processes.
SystemKesraEngine::SampleOptions nothingShown() {
    // Starts from the full options and switches off every optional source, leaving only what a
    // sample always reads.
    SystemKesraEngine::SampleOptions options = SystemKesraEngine::SampleOptions::full();
    options.fullThermalSweep = options.includeGPU = options.includeSiliconClocks = options.includeFans = false;
    options.includePower = options.includeBattery = options.includeDisk = options.includeNetwork = false;
    options.pingEnabled = options.includeWiFiAndPeripherals = options.includeTopProcesses = false;
    options.processLimit = 5;
    options.minProcessRefreshSeconds = 6;
    return options;
}

// Builds a reading with `appPages` internal pages of 4096 bytes, 1000 wired pages, and 1 GiB of
// unencrypted swap of which `swapUsedBytes` are used.
Reading reading(std::uint64_t appPages, std::uint64_t swapUsedBytes) {
    Reading reading;
    reading.statistics =
        platform::VirtualMemoryStatistics::Statistics{.internalPageCount = appPages, .wireCount = 1000};
    reading.pageSize = 4096;
    reading.swap = platform::VirtualMemoryStatistics::SwapUsage{.totalBytes = 1 << 30,
                                                                .availableBytes = (1 << 30) - swapUsedBytes,
                                                                .usedBytes = swapUsedBytes,
                                                                .encrypted = false};
    reading.pressureLevel = 2;
    return reading;
}

TEST(SystemKesraEngineSampleSource, EachSampleCarriesTheMemoryReadingItsFiguresWereMadeFrom) {
    MachineFacilities machine = LinuxMachine::facilities();
    auto memory = std::make_shared<platform::FakeVirtualMemoryStatistics>();
    // The two readings are queued; the loop below expects one per sample, in the order pushed.
    memory->pushReading(reading(10'000, 4096));
    memory->pushReading(reading(20'000, 8192));
    machine.virtualMemory = memory;
    SystemKesraEngineSampleSource source(machine, HardwareProfileReader::read(*machine.machineFacts));

    // Swap use is signed here to match the snapshot's swapUsedBytes.
    for (const auto& [appPages, swapUsed] : {std::pair<std::uint64_t, std::int64_t>{10'000, 4096}, {20'000, 8192}}) {
        const auto sample = source.sample(nothingShown(), TemperatureUnit::celsius);
        ASSERT_TRUE(sample.systemMemory);
        ASSERT_TRUE(sample.systemMemory->statistics);
        EXPECT_EQ(sample.systemMemory->statistics->internalPageCount, appPages);
        // The expected swap is rebuilt through reading() so the whole SwapUsage is compared.
        EXPECT_EQ(sample.systemMemory->swap, reading(appPages, static_cast<std::uint64_t>(swapUsed)).swap);
        EXPECT_EQ(sample.systemMemory->pressureLevel, 2);
        // The snapshot's memory figures come from the same reading.
        EXPECT_EQ(sample.snapshot.memory.appBytes, static_cast<std::int64_t>(appPages * 4096));
        EXPECT_EQ(sample.snapshot.memory.swapUsedBytes, swapUsed);
    }
}

TEST(SystemKesraEngineSampleSource, HoldsNoProcessFileWhileItsSamplesTakeNoProcesses) {
    MachineFacilities machine = LinuxMachine::facilities();
    auto table = std::make_shared<platform::LinuxProcessTable>();
    machine.processTable = table;
    SystemKesraEngineSampleSource source(machine, HardwareProfileReader::read(*machine.machineFacts));
    SystemKesraEngine::SampleOptions withProcesses = nothingShown();
    withProcesses.includeTopProcesses = true;
    // A minimum refresh of 0 lets every sample with processes rank them again rather than reuse
    // the last lists.
    withProcesses.minProcessRefreshSeconds = 0;

    const auto first = source.sample(withProcesses, TemperatureUnit::celsius);
    EXPECT_FALSE(first.snapshot.topMemoryProcesses.empty());
    EXPECT_GE(table->cachedDescriptorCount(), 2u);  // kept for the next pass

    // The tray and the compact HUD show no process: none of their files stays open, and the lists
    // on show are the last ones taken.
    const auto background = source.sample(nothingShown(), TemperatureUnit::celsius);
    EXPECT_EQ(table->cachedDescriptorCount(), 0u);
    EXPECT_EQ(background.snapshot.topMemoryProcesses, first.snapshot.topMemoryProcesses);

    // A surface that shows processes again: the next pass ranks them and keeps its files again.
    const auto shown = source.sample(withProcesses, TemperatureUnit::celsius);
    EXPECT_FALSE(shown.snapshot.topMemoryProcesses.empty());
    EXPECT_GE(table->cachedDescriptorCount(), 2u);
}

}  // namespace
}  // namespace vexo
