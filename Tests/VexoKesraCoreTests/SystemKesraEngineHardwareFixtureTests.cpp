/*
 * Drives the whole sampling engine over fixture directory trees instead of the live machine,
 * checking what it reports for battery, power, GPU, clocks and displays. FixtureMachine wires each
 * reader to a fixture root and hands the readers' sample calls to the engine as lambdas. It also
 * supplies a fake clock that only advance() moves. Tests take one sample, may rewrite counters in
 * a writable fixture copy and advance the clock, then sample again, so figures that need two
 * readings appear only on the second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/DisplayConfiguration/LinuxDisplayConfiguration.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/IOReport/LinuxIOReport.hpp"
#include "Platform/MetalDeviceProvider/LinuxMetalDeviceProvider.hpp"
#include "Platform/PowerSources/LinuxPowerSources.hpp"
#include "Support/FixtureCopy.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Readers/AppleSiliconIOReportReader.hpp"
#include "VexoKesraCore/Readers/BatteryTelemetryReader.hpp"
#include "VexoKesraCore/Readers/DisplayTelemetryReader.hpp"
#include "VexoKesraCore/Readers/GPUTelemetryReader.hpp"
#include "VexoKesraCore/Readers/MetalMemoryReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {
namespace {

// Every field is constant, so snapshots depend only on the fixtures and the fake clock.
HardwareProfile appleSiliconProfile() {
    return HardwareProfile{.modelName = "Fixture Laptop",
                           .chipName = "Fixture Chip",
                           .architecture = "arm64",
                           .totalCores = 4,
                           .performanceCores = 2,
                           .efficiencyCores = 2,
                           .totalMemoryBytes = 16'000'000'000,
                           .osVersionString = "Fixture OS 1",
                           .hostName = "fixture",
                           .isAppleSilicon = true};
}

/// The engine over this task's readers on fixture trees (battery, GPU, clocks, displays); every
/// other source has no reader, so the SMC contributes no power of its own.
struct FixtureMachine {
    // Wall and monotonic time start at fixed points and change only through advance(), so every
    // timestamp and interval the engine sees is reproducible.
    Date wall = dateFromUnixSeconds(1'750'000'000);
    SystemKesraEngine::MonotonicTime monotonic = SystemKesraEngine::MonotonicTime{} + std::chrono::hours(1000);
    std::unique_ptr<SystemKesraEngine> engine;

    // The battery root backs both the registry and power-source views of the battery reader, and
    // the clocks root backs both views of the silicon reader; the GPU and display readers read the
    // drm fixture.
    FixtureMachine(const platform::SysRoot& battery, const platform::SysRoot& clocks) {
        SystemKesraEngine::Readers readers;
        auto gpuReader =
            std::make_shared<GPUTelemetryReader>(std::make_shared<platform::LinuxIORegistry>(test::fixtureRoot("drm")));
        // Each reader lives in a shared_ptr captured by its lambda, so it stays alive, with any
        // state it keeps between samples, as long as the engine holds the lambda.
        readers.gpu = [gpuReader] { return gpuReader->sample(); };
        auto metalReader = std::make_shared<MetalMemoryReader>(platform::LinuxMetalDeviceProvider());
        readers.metalMemory = [metalReader](const GPUSnapshot& gpu, const MemorySnapshot& memory) {
            return metalReader->sample(gpu, memory);
        };
        auto siliconReader = std::make_shared<AppleSiliconIOReportReader>(
            std::make_shared<platform::LinuxIOReport>(clocks), std::make_shared<platform::LinuxIORegistry>(clocks));
        // Only the monotonic part of the sample time reaches the silicon reader, so the intervals
        // it measures are exactly the steps given to advance().
        readers.silicon = [siliconReader](const SystemKesraEngine::SampleTime& now) {
            return siliconReader->sample(now.monotonic);
        };
        auto batteryReader =
            std::make_shared<BatteryTelemetryReader>(std::make_shared<platform::LinuxIORegistry>(battery),
                                                     std::make_shared<platform::LinuxPowerSources>(battery));
        readers.battery = [batteryReader] { return batteryReader->sample(); };
        readers.displays = [] {
            return DisplayTelemetryReader::sampleCoreGraphics(
                platform::LinuxDisplayConfiguration(test::fixtureRoot("drm")));
        };
        engine = std::make_unique<SystemKesraEngine>(
            appleSiliconProfile(), std::move(readers),
            SystemKesraEngine::Clock{.wall = [this] { return wall; }, .monotonic = [this] { return monotonic; }});
    }

    SystemKesraSnapshot sample() {
        return engine->sample(SystemKesraEngine::SampleOptions::full(), TemperatureUnit::celsius);
    }
    void advance(std::chrono::seconds seconds) {
        wall += seconds;
        monotonic += seconds;
    }
};

TEST(SystemKesraEngineOnFixtures, DischargingLaptopBatteryPowerAndGPU) {
    // A copy rather than the fixture itself, because the test later rewrites its counter files
    // between samples.
    const FixtureCopy clocks("cpufreq-hybrid");
    FixtureMachine machine(test::fixtureRoot("battery-discharging"), clocks.root());
    const auto first = machine.sample();

    EXPECT_TRUE(first.battery.hasBattery);
    EXPECT_EQ(first.battery.chargePercent, 35);
    EXPECT_FALSE(first.battery.isPluggedIn);
    EXPECT_EQ(first.battery.timeRemainingMinutes, 91);
    EXPECT_DOUBLE_EQ(first.battery.healthPercent, 90);
    // Without SMC power figures the battery's own power is the machine's headline.
    EXPECT_DOUBLE_EQ(*first.power.batteryPowerWatts, -12);
    EXPECT_DOUBLE_EQ(*first.power.headlineWatts(), 12);

    EXPECT_TRUE(first.gpu.isAvailable);
    EXPECT_EQ(first.gpu.modelName, "AMD Radeon RX 7600");
    EXPECT_DOUBLE_EQ(first.gpu.deviceUtilizationPercent, 37);
    EXPECT_FALSE(first.metalMemory.isAvailable);

    EXPECT_TRUE(first.silicon.isAvailable);
    EXPECT_EQ(first.silicon.pCoreMaxMHz, 4700);
    // With no earlier reading to compare against, the first sample leaves the derived core clock
    // and CPU power empty.
    EXPECT_FALSE(first.silicon.pCoreMHz);
    EXPECT_FALSE(first.power.cpuWatts);

    ASSERT_EQ(first.displays.size(), 4u);
    EXPECT_EQ(first.displays[0].id, "cg-77");
    EXPECT_EQ(first.displays[0].maxRefreshHz, 120);

    // cpufreq lists frequencies in kHz, so the 4700000 row is 4700 MHz, which headlineClockGHz
    // reports as 4.7.
    clocks.write("sys/devices/system/cpu/cpufreq/policy0/stats/time_in_state",
                 "800000 100\n2400000 300\n4700000 1600\n");
    clocks.write("sys/class/powercap/intel-rapl:0:0/energy_uj", "2500000\n");
    clocks.write("sys/class/powercap/intel-rapl:0:1/energy_uj", "600000\n");
    // The expected 1.0 W and 0.25 W match counter rises of 2,000,000 and 500,000 µJ over this 2 s
    // step.
    machine.advance(std::chrono::seconds(2));
    const auto second = machine.sample();
    EXPECT_DOUBLE_EQ(*second.silicon.pCoreMHz, 4700);
    EXPECT_DOUBLE_EQ(*second.silicon.headlineClockGHz(), 4.7);
    // The energy counters' CPU and GPU power fill the power record.
    EXPECT_DOUBLE_EQ(*second.power.cpuWatts, 1.0);
    EXPECT_DOUBLE_EQ(*second.power.gpuWatts, 0.25);
    // The headline stays with the battery's 12 W even once CPU and GPU power are known.
    EXPECT_DOUBLE_EQ(*second.power.headlineWatts(), 12);
}

TEST(SystemKesraEngineOnFixtures, ChargingLaptopFillsTheBatteryTemperature) {
    const FixtureCopy clocks("cpufreq-hybrid");
    FixtureMachine machine(test::fixtureRoot("battery-charging"), clocks.root());
    const auto snapshot = machine.sample();
    EXPECT_TRUE(snapshot.battery.isCharging);
    EXPECT_TRUE(snapshot.battery.isPluggedIn);
    EXPECT_EQ(snapshot.battery.adapterWatts, 65);
    ASSERT_TRUE(snapshot.thermal.batteryCelsius);
    EXPECT_NEAR(*snapshot.thermal.batteryCelsius, 31.2, 1e-9);
    EXPECT_NEAR(*snapshot.power.batteryPowerWatts, 27.843, 1e-9);
    ASSERT_EQ(snapshot.battery.usbCOutputPorts.size(), 2u);
    EXPECT_EQ(snapshot.battery.usbCOutputPorts[0].portIndex, 2);
}

TEST(SystemKesraEngineOnFixtures, DesktopWithoutSourcesStaysHonestlyUnavailable) {
    // A root that does not exist leaves the silicon reader with no data; together with
    // battery-none, the battery and clock records must equal their placeholders rather than hold
    // partial values.
    const platform::SysRoot nothing("/nonexistent-root-for-tests");
    FixtureMachine machine(test::fixtureRoot("battery-none"), nothing);
    const auto snapshot = machine.sample();
    EXPECT_EQ(snapshot.battery, BatterySnapshot::placeholder());
    EXPECT_FALSE(snapshot.power.batteryPowerWatts);
    EXPECT_FALSE(snapshot.power.headlineWatts());
    EXPECT_EQ(snapshot.silicon, SiliconClockPowerSnapshot::placeholder());
}

}  // namespace
}  // namespace vexo
