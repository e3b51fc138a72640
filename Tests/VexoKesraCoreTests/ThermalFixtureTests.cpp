/*
 * Runs ThermalFanPowerReader on the Linux sysfs fixture trees and on the host machine itself.
 * readerOn wires the Linux SMC, HID and thermal state sources to one root. The fixture tests check
 * exact sensor lists, aggregates, fans and the empty first power read. The host test runs only
 * when no sensor directory has entries and expects an empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"

namespace vexo {
namespace {

using S = ThermalSensorSource;

// No clock is given to the SMC user client here, so each test reads its energy counters just once
// and gets no watts.
ThermalFanPowerReader readerOn(const std::string& root) {
    return ThermalFanPowerReader(
        std::make_shared<SMCClient>(std::make_shared<platform::LinuxSMCUserClient>(root)),
        std::make_shared<HIDThermalReader>(std::make_shared<platform::LinuxHIDTemperatureServices>(root)),
        std::make_shared<platform::LinuxThermalStateSource>(root));
}

// Rounds to float precision, matching the readings the SMC side delivers, so exact equality holds
// for values like 41.85.
double f(double v) {
    return static_cast<float>(v);
}

TEST(ThermalFixtures, LaptopFullSweepWithFansAndPower) {
    using C = ThermalSensorCategory;
    auto reader = readerOn(test::fixturePath("thermal-laptop"));
    const auto s = reader.sample(true, true, true, {});
    const std::vector<ThermalSensorReading> sensors{
        {"smc:TC01", "TC01", "CPU Core (01)", C::cpu, S::smc, 54},
        {"smc:TC0D", "TC0D", "CPU Die", C::cpu, S::smc, 52},
        {"hid:TCPU", "TCPU", "TCPU", C::cpu, S::hid, 51.5},
        {"hid:dell_smm CPU", "dell_smm CPU", "dell_smm CPU", C::cpu, S::hid, 51},
        {"smc:TC00", "TC00", "CPU Core (00)", C::cpu, S::smc, 50},
        {"smc:TH0b", "TH0b", "SSD / NAND Die B", C::storage, S::smc, f(41.85)},
        {"smc:TH0a", "TH0a", "SSD / NAND Die A", C::storage, S::smc, f(38.85)},
        {"smc:TB0T", "TB0T", "Battery Main", C::battery, S::smc, f(30.1)},
        {"smc:TW0P", "TW0P", "Wi-Fi / Airport Module", C::chassis, S::smc, 40},
        {"hid:x86_pkg_temp", "x86_pkg_temp", "x86_pkg_temp", C::other, S::hid, 52},
        {"hid:acpitz", "acpitz", "acpitz", C::other, S::hid, 45},
        {"hid:dell_smm Ambient", "dell_smm Ambient", "dell_smm Ambient", C::other, S::hid, 33},
    };
    EXPECT_EQ(s.thermal.sensors, sensors);
    // Mean of the five CPU readings from SMC and HID.
    EXPECT_EQ(s.thermal.cpuAverageCelsius, (54 + 52 + 51.5 + 51 + 50) / 5.0);
    EXPECT_EQ(s.thermal.cpuPeakCelsius, 54.0);
    EXPECT_FALSE(s.thermal.gpuAverageCelsius.has_value());
    EXPECT_FALSE(s.thermal.socAverageCelsius.has_value());
    EXPECT_EQ(s.thermal.ssdCelsius, (f(41.85) + f(38.85)) / 2);
    EXPECT_EQ(s.thermal.batteryCelsius, f(30.1));
    // Ambient is the Wi-Fi module reading, the only chassis sensor in this tree.
    EXPECT_EQ(s.thermal.ambientCelsius, 40.0);
    EXPECT_EQ(s.thermal.systemState, SystemThermalState::nominal);
    EXPECT_EQ(s.thermal.fans, (std::vector<FanReading>{{0, 0, "System Fan", 2400, 1200, 4900, 2400}}));
    // The energy counters have nothing to compare with on the first read.
    EXPECT_EQ(s.power, PowerSnapshot{});

    // A quick sweep reads the CPU keys only; the SMC has a CPU temperature, so HID is not asked.
    const auto quick = reader.sample(false, false, false, {});
    std::vector<std::string> ids;
    for (const auto& r : quick.thermal.sensors) ids.push_back(r.id);
    // Only the three SMC CPU keys are read; the HID CPU readings drop out because HID is not
    // asked.
    EXPECT_EQ(ids, (std::vector<std::string>{"smc:TC01", "smc:TC0D", "smc:TC00"}));
}

TEST(ThermalFixtures, DesktopWithoutFansOrPower) {
    using C = ThermalSensorCategory;
    auto reader = readerOn(test::fixturePath("thermal-desktop"));
    const auto s = reader.sample(true, true, true, {});
    const std::vector<ThermalSensorReading> sensors{
        {"smc:TC0E", "TC0E", "CPU Die (Virtual)", C::cpu, S::smc, 61.25},
        {"smc:TCc1", "TCc1", "CPU Core (c1)", C::cpu, S::smc, 55.5},
        {"hid:nct6775 CPUTIN", "nct6775 CPUTIN", "nct6775 CPUTIN", C::cpu, S::hid, 40.5},
        {"smc:TG0M", "TG0M", "GPU Core (0M)", C::gpu, S::smc, 50},
        {"smc:TG0D", "TG0D", "GPU Die", C::gpu, S::smc, 47},
        {"smc:TG0P", "TG0P", "GPU Proximity", C::gpu, S::smc, 44},
        {"smc:TH0a", "TH0a", "SSD / NAND Die A", C::storage, S::smc, f(36.85)},
        {"hid:nct6775 SYSTIN", "nct6775 SYSTIN", "nct6775 SYSTIN", C::other, S::hid, 32},
    };
    EXPECT_EQ(s.thermal.sensors, sensors);
    // Two SMC and one HID CPU readings: 157.25 / 3.
    EXPECT_EQ(s.thermal.cpuAverageCelsius, (61.25 + 55.5 + 40.5) / 3);
    // (50 + 47 + 44) / 3 for the three GPU keys.
    EXPECT_EQ(s.thermal.gpuAverageCelsius, 47.0);
    EXPECT_FALSE(s.thermal.ambientCelsius.has_value());
    EXPECT_TRUE(s.thermal.fans.empty());
    EXPECT_EQ(s.power, PowerSnapshot{});
}

TEST(ThermalFixtures, ThisMachineReportsOnlyWhatItHas) {
    const auto hasEntries = [](const char* dir) {
        std::error_code ec;
        std::filesystem::directory_iterator it(dir, ec);
        return !ec && it != std::filesystem::directory_iterator();
    };
    for (const char* dir :
         {"/sys/class/hwmon", "/sys/class/thermal", "/sys/class/powercap", "/sys/class/power_supply"}) {
        // On a host with real sensors the expectations below cannot hold, so the test is skipped
        // rather than failed.
        if (hasEntries(dir)) GTEST_SKIP() << "this machine has sensors under " << dir;
    }
    const auto machine = LinuxMachine::facilities();
    // With no sysfs sensors, the machine's SMC reports itself unavailable.
    EXPECT_FALSE(machine.smc->isAvailable());
    ThermalFanPowerReader reader(machine.smc, std::make_shared<HIDThermalReader>(machine.hidTemperatures),
                                 machine.thermalState);
    const auto s = reader.sample(true, true, true, {});
    EXPECT_TRUE(s.thermal.sensors.empty());
    EXPECT_TRUE(s.thermal.fans.empty());
    // With no sensors there is no headline temperature either.
    EXPECT_FALSE(s.thermal.headlineCelsius().has_value());
    EXPECT_EQ(s.power, PowerSnapshot{});
}

}  // namespace
}  // namespace vexo
