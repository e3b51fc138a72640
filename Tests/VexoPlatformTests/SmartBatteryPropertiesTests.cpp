/*
 * Checks how Linux power-supply fixture trees become a battery dictionary with Mac registry keys
 * and units, and the time-remaining estimate taken from the same tree. Each test points
 * LinuxSmartBatteryProperties, LinuxPowerSources or LinuxIORegistry at one fixture root. It reads
 * values through the at helper and checks both the keys that must appear and the keys that must be
 * left out in that power state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/IORegistry/LinuxSmartBatteryProperties.hpp"
#include "Platform/PowerSources/LinuxPowerSources.hpp"
#include "Platform/Support/PowerSupplyAttributes.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

// Throws when the key is absent, so a missing key fails the test with the key's name instead of
// dereferencing a null pointer; gtest reports the uncaught exception as a failure of the current
// test.
const RegistryValue& at(const RegistryValue::Dictionary& dictionary, const char* key) {
    const auto* value = RegistryValue::find(dictionary, key);
    if (!value) throw std::runtime_error(std::string("missing key ") + key);
    return *value;
}

// The accessors answer only for compatible kinds. A double truncates for integer(), so 12.9 gives
// 12, and an integer widens for number(). A bool is not an integer, a string is not a number, and
// NaN or 1e19 (too large to convert) give no integer.
TEST(RegistryValue, ReadsLikePropertyListCasts) {
    EXPECT_EQ(RegistryValue(12.9).integer(), 12);
    EXPECT_EQ(RegistryValue(-3).number(), -3.0);
    EXPECT_EQ(RegistryValue(1).flag(), true);
    EXPECT_FALSE(RegistryValue(true).integer());
    EXPECT_FALSE(RegistryValue("12").number());
    EXPECT_FALSE(RegistryValue(std::nan("")).integer());
    EXPECT_FALSE(RegistryValue(1e19).integer());
    RegistryValue::Dictionary nested{{"Inner", RegistryValue::Dictionary{{"Watts", 65}}}, {"Text", "x"}};
    // findDictionary returns null both for a key that holds a non-dictionary value and for an
    // absent key.
    ASSERT_NE(RegistryValue::findDictionary(nested, "Inner"), nullptr);
    EXPECT_EQ(RegistryValue::findDictionary(nested, "Text"), nullptr);
    EXPECT_EQ(RegistryValue::findDictionary(nested, "Missing"), nullptr);
}

TEST(SmartBatteryProperties, DischargingLaptopIsConvertedToMacKeysAndUnits) {
    const auto root = test::fixtureRoot("battery-discharging");
    const auto battery = LinuxSmartBatteryProperties::read(root);
    ASSERT_TRUE(battery);
    EXPECT_EQ(at(*battery, "CurrentCapacity").integer(), 35);
    EXPECT_EQ(at(*battery, "IsCharging").flag(), false);
    EXPECT_EQ(at(*battery, "FullyCharged").flag(), false);
    EXPECT_EQ(at(*battery, "ExternalConnected").flag(), false);  // AC answered from its own files
    EXPECT_EQ(at(*battery, "CycleCount").integer(), 212);
    EXPECT_EQ(at(*battery, "Voltage").integer(), 12600);  // mV
    // Energy (µWh) turned into charge through the 11.4 V design voltage.
    EXPECT_EQ(at(*battery, "DesignCapacity").integer(), 5000);
    EXPECT_EQ(at(*battery, "AppleRawMaxCapacity").integer(), 4500);
    EXPECT_EQ(at(*battery, "AppleRawCurrentCapacity").integer(), 1588);
    // 12 W at 12.6 V, flowing out of the battery.
    EXPECT_EQ(at(*battery, "InstantAmperage").integer(), -952);
    const auto* telemetry = RegistryValue::findDictionary(*battery, "PowerTelemetryData");
    ASSERT_NE(telemetry, nullptr);
    // The same 12 W in milliwatts, with the sign for discharge. With ExternalConnected false,
    // SystemVoltageIn is absent, and this fixture yields no AdapterDetails, Temperature or
    // PowerOutDetails.
    EXPECT_EQ(at(*telemetry, "BatteryPower").integer(), -12000);
    EXPECT_EQ(RegistryValue::find(*telemetry, "SystemVoltageIn"), nullptr);
    EXPECT_EQ(RegistryValue::find(*battery, "AdapterDetails"), nullptr);
    EXPECT_EQ(RegistryValue::find(*battery, "Temperature"), nullptr);
    EXPECT_EQ(RegistryValue::find(*battery, "PowerOutDetails"), nullptr);

    EXPECT_DOUBLE_EQ(LinuxPowerSources(root).timeRemainingEstimate(), 5430.0);
}

TEST(SmartBatteryProperties, ChargingLaptopReportsAdapterTelemetryAndSourcingPorts) {
    const auto root = test::fixtureRoot("battery-charging");
    const auto battery = LinuxSmartBatteryProperties::read(root);
    ASSERT_TRUE(battery);
    EXPECT_EQ(at(*battery, "IsCharging").flag(), true);
    EXPECT_EQ(at(*battery, "ExternalConnected").flag(), true);
    EXPECT_EQ(at(*battery, "DesignCapacity").integer(), 4800);
    EXPECT_EQ(at(*battery, "AppleRawMaxCapacity").integer(), 4704);
    EXPECT_EQ(at(*battery, "AppleRawCurrentCapacity").integer(), 3120);
    EXPECT_EQ(at(*battery, "InstantAmperage").integer(), 2150);
    // (31.2 + 273.15) × 10 = 3043.5; the check uses a tolerance because that sum is not exact in
    // binary.
    EXPECT_NEAR(*at(*battery, "Temperature").number(), 3043.5, 1e-9);  // 31.2 °C in tenths of a kelvin
    EXPECT_EQ(at(*battery, "TimeRemaining").integer(), 48);            // to full while charging

    const auto* adapter = RegistryValue::findDictionary(*battery, "AdapterDetails");
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(at(*adapter, "Watts").integer(), 65);
    EXPECT_EQ(RegistryValue::find(*adapter, "Name"), nullptr);
    const auto* telemetry = RegistryValue::findDictionary(*battery, "PowerTelemetryData");
    ASSERT_NE(telemetry, nullptr);
    // 20000 mV × 3250 mA is 65 W, which matches the adapter's Watts, yet no SystemPowerIn product
    // is stored.
    EXPECT_EQ(at(*telemetry, "SystemVoltageIn").integer(), 20000);
    EXPECT_EQ(at(*telemetry, "SystemCurrentIn").integer(), 3250);
    // 12.95 × 2.15 = 27.8425 W, which is 27842.5 mW, and the half rounds up to 27843.
    EXPECT_EQ(at(*telemetry, "BatteryPower").integer(), 27843);  // 12.95 V × 2.15 A
    EXPECT_EQ(RegistryValue::find(*telemetry, "SystemPowerIn"), nullptr);

    // Only ports that source power to an attached partner; in registry (name) order.
    const auto* ports = at(*battery, "PowerOutDetails").array();
    ASSERT_NE(ports, nullptr);
    ASSERT_EQ(ports->size(), 2u);
    // Index 10 comes before index 2, so the list is not sorted by numeric PortIndex.
    EXPECT_EQ(at(*(*ports)[0].dictionary(), "PortIndex").integer(), 10);
    EXPECT_EQ(at(*(*ports)[0].dictionary(), "ConfiguredCurrent").integer(), 3000);
    EXPECT_EQ(at(*(*ports)[1].dictionary(), "PortIndex").integer(), 2);
    EXPECT_EQ(at(*(*ports)[1].dictionary(), "ConfiguredCurrent").integer(), 1500);

    // While charging, the estimate is the unlimited sentinel rather than a time to empty.
    EXPECT_EQ(LinuxPowerSources(root).timeRemainingEstimate(), PowerSources::kTimeRemainingUnlimited);
}

TEST(SmartBatteryProperties, PeripheralBatteriesAreNotTheMachinesBattery) {
    const auto root = test::fixtureRoot("battery-none");
    // When the only battery belongs to a peripheral, there is no machine battery, and the matching
    // query succeeds with an empty list rather than failing.
    EXPECT_FALSE(LinuxSmartBatteryProperties::read(root));
    const auto services = LinuxIORegistry(root).copyMatchingServices("AppleSmartBattery");
    ASSERT_TRUE(services);
    EXPECT_TRUE(services->empty());

    // Both supplies are still listed: the first is an online adapter, and the second is a battery
    // that isSystemBattery rejects but whose model name stays readable.
    const auto supplies = PowerSupplyAttributes::all(root);
    ASSERT_EQ(supplies.size(), 2u);
    EXPECT_TRUE(supplies[0].isOnlineAdapter());
    EXPECT_FALSE(supplies[1].isSystemBattery());
    EXPECT_EQ(supplies[1].text("model_name"), "MX Master 3");
}

TEST(SmartBatteryProperties, MissingSysfsMeansNoBatteryAndNoEstimate) {
    // A root that does not exist means no battery rather than an error: read gives nothing, and
    // the estimate falls back to the unlimited sentinel.
    const SysRoot empty("/nonexistent-root-for-tests");
    EXPECT_FALSE(LinuxSmartBatteryProperties::read(empty));
    EXPECT_EQ(LinuxPowerSources(empty).timeRemainingEstimate(), PowerSources::kTimeRemainingUnlimited);
}

}  // namespace
}  // namespace vexo::platform
