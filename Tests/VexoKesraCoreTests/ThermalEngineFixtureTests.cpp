/*
 * Exercises the full SystemKesraEngine against Linux sysfs fixture trees, wiring the real Linux
 * platform sources into ThermalFanPowerReader, SMCClient and BatteryTelemetryReader. TreeCopy
 * gives a test a private, writable copy of a fixture, so it can change sensor files between two
 * samples. SensorEngine owns a fake steady clock shared by both SMC user clients, so advancing
 * smcNow is what turns energy counter deltas into watts. Each engine sample asks for full thermal,
 * fan, power and battery cell data in Celsius.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/PowerSources/LinuxPowerSources.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Readers/BatteryTelemetryReader.hpp"
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {
namespace {

namespace fs = std::filesystem;

/// A writable copy of a sensor tree, removed at the end of the test.
struct TreeCopy {
    fs::path root;
    explicit TreeCopy(const std::string& name) {
        // The process id plus a steady clock tick count keep copies from parallel or repeated runs
        // apart in the shared temp directory.
        root =
            fs::temp_directory_path() / ("vexo-engine-" + name + "-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root);
        fs::copy(test::fixturePath(name), root, fs::copy_options::recursive);
    }
    ~TreeCopy() {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of a destructor.
        fs::remove_all(root, ec);
    }
    // Opening the ofstream truncates the file, so the whole previous contents are replaced by
    // text; the stream is closed at the end of the statement, before any later sample reads it.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }
};

HardwareProfile intelLaptop() {
    return HardwareProfile{.modelName = "Laptop",
                           .chipName = "Intel(R) Core(TM) i7",
                           .architecture = "x86_64",
                           .totalCores = 4,
                           .performanceCores = 0,
                           .efficiencyCores = 0,
                           .totalMemoryBytes = 16'000'000'000,
                           .osVersionString = "Debian GNU/Linux 12",
                           .hostName = "host",
                           .isAppleSilicon = false};
}

/// The engine with the SMC, HID and battery readers of a sensor tree; the other sources keep
/// their placeholders. `smcNow` is the clock of the energy counters.
struct SensorEngine {
    // Starts one hour past the clock's epoch, so the counters' first timestamp is a non-zero time
    // point.
    std::chrono::steady_clock::time_point smcNow = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    std::unique_ptr<SystemKesraEngine> engine;

    explicit SensorEngine(const fs::path& root) {
        const std::string r = root.string();
        // The lambda captures this, so a SensorEngine must stay where it was built; a copy or move
        // would leave both SMC clients reading the old object's smcNow.
        auto smcClock = [this] { return smcNow; };
        auto reader = std::make_shared<ThermalFanPowerReader>(
            std::make_shared<SMCClient>(std::make_shared<platform::LinuxSMCUserClient>(r, smcClock)),
            std::make_shared<HIDThermalReader>(std::make_shared<platform::LinuxHIDTemperatureServices>(r)),
            std::make_shared<platform::LinuxThermalStateSource>(r));
        // A second SMC client on the same root and clock serves the battery cell reader, apart
        // from the one inside the thermal reader.
        auto cells = std::make_shared<SMCClient>(std::make_shared<platform::LinuxSMCUserClient>(r, smcClock));
        auto battery = std::make_shared<BatteryTelemetryReader>(
            std::make_shared<platform::LinuxIORegistry>(platform::SysRoot(r)),
            std::make_shared<platform::LinuxPowerSources>(platform::SysRoot(r)));

        SystemKesraEngine::Readers readers;
        // Forwards every flag and the pinned list unchanged, so the engine's options decide what
        // the reader sweeps.
        readers.thermalPower = [reader](bool full, bool fans, bool power, const std::vector<std::string>& pinned) {
            return reader->sample(full, fans, power, pinned);
        };
        readers.batteryCells = [cells] { return cells->readBatteryCellsAndChargeState(); };
        readers.battery = [battery] { return battery->sample(); };
        engine =
            std::make_unique<SystemKesraEngine>(intelLaptop(), std::move(readers), SystemKesraEngine::Clock::system());
    }

    SystemKesraSnapshot sample() {
        auto options = SystemKesraEngine::SampleOptions::full();
        // Battery cells are off in the full() options by default or unset, so they are switched on
        // here for every sample.
        options.includeBatteryCells = true;
        return engine->sample(options, TemperatureUnit::celsius);
    }
};

TEST(ThermalEngineFixtures, LaptopTemperaturesFansPowerAndChargeControl) {
    TreeCopy tree("thermal-laptop");
    SensorEngine rig(tree.root);

    const auto first = rig.sample();
    std::vector<std::string> ids;
    for (const auto& s : first.thermal.sensors) ids.push_back(s.id);
    // Order is by category, then hottest first: five CPU readings from SMC and HID, two storage,
    // battery, Wi-Fi, then the HID readings with no category.
    EXPECT_EQ(ids, (std::vector<std::string>{"smc:TC01", "smc:TC0D", "hid:TCPU", "hid:dell_smm CPU", "smc:TC00",
                                             "smc:TH0b", "smc:TH0a", "smc:TB0T", "smc:TW0P", "hid:x86_pkg_temp",
                                             "hid:acpitz", "hid:dell_smm Ambient"}));
    // The headline is the mean of the five CPU readings: 258.5 / 5 = 51.7 °C.
    EXPECT_EQ(first.thermal.headlineCelsius(), (54 + 52 + 51.5 + 51 + 50) / 5.0);
    EXPECT_EQ(first.thermal.maxFanRPM(), 2400.0);
    EXPECT_EQ(first.thermal.fans, (std::vector<FanReading>{{0, 0, "System Fan", 2400, 1200, 4900, 2400}}));
    EXPECT_EQ(first.thermal.systemState, SystemThermalState::nominal);

    // No energy figure yet: only the battery's own power is merged in.
    EXPECT_FALSE(first.power.systemTotalWatts || first.power.socPackageWatts || first.power.cpuWatts ||
                 first.power.gpuWatts);
    ASSERT_TRUE(first.battery.hasBattery);
    ASSERT_TRUE(first.battery.batteryPowerWatts.has_value());
    EXPECT_EQ(first.power.batteryPowerWatts, first.battery.batteryPowerWatts);

    // The charge limit of the battery is the "BCLM" register: 80 % reads as held.
    EXPECT_EQ(first.batteryCells.chargeControlCapability, ChargeControlCapability::smcIntelBCLM);
    EXPECT_TRUE(first.batteryCells.hardwareChargingPaused);
    EXPECT_TRUE(first.batteryCells.cellVoltagesVolts.empty());

    // Two seconds and some joules later, the energy counters give watts.
    tree.write("sys/class/powercap/intel-rapl:0/energy_uj", "21000000");    // +20 J
    tree.write("sys/class/powercap/intel-rapl:0:0/energy_uj", "12500000");  // +12 J
    tree.write("sys/class/powercap/intel-rapl:0:1/energy_uj", "2100000");   // +2 J
    tree.write("sys/class/powercap/intel-rapl:1/energy_uj", "32000000");    // +30 J
    tree.write("sys/class/hwmon/hwmon3/fan1_input", "3100");
    // The zone temperature is written in millidegrees; 71 °C moves the system state from nominal
    // to fair.
    tree.write("sys/class/thermal/thermal_zone0/temp", "71000");
    // Only the SMC clock advances; without this the counters would see no elapsed time and give no
    // watts.
    rig.smcNow += std::chrono::seconds(2);
    const auto second = rig.sample();
    EXPECT_EQ(second.power.systemTotalWatts, 15.0);
    EXPECT_EQ(second.power.socPackageWatts, 10.0);
    EXPECT_EQ(second.power.cpuWatts, 6.0);
    EXPECT_EQ(second.power.gpuWatts, 1.0);
    EXPECT_FALSE(second.power.dcInWatts.has_value());
    EXPECT_EQ(second.power.headlineWatts(), 15.0);
    EXPECT_EQ(second.thermal.maxFanRPM(), 3100.0);
    EXPECT_EQ(second.thermal.systemState, SystemThermalState::fair);
}

TEST(ThermalEngineFixtures, DesktopWithoutFansPowerOrBattery) {
    // Read straight from the fixture with no copy, since this test writes nothing.
    SensorEngine rig(test::fixturePath("thermal-desktop"));
    const auto s = rig.sample();
    EXPECT_EQ(s.thermal.sensors.size(), 8u);
    // Headline is the mean of the three CPU readings, 157.25 / 3.
    EXPECT_EQ(s.thermal.headlineCelsius(), (61.25 + 55.5 + 40.5) / 3);
    // (50 + 47 + 44) / 3 = 47 for the three GPU keys of the fixture.
    EXPECT_EQ(s.thermal.gpuAverageCelsius, 47.0);
    EXPECT_TRUE(s.thermal.fans.empty());
    EXPECT_FALSE(s.thermal.maxFanRPM().has_value());
    EXPECT_EQ(s.power, PowerSnapshot{});
    EXPECT_FALSE(s.battery.hasBattery);
    EXPECT_EQ(s.batteryCells, BatteryCellBalanceSnapshot::placeholder());
}

}  // namespace
}  // namespace vexo
