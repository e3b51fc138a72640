/*
 * Tests how BatteryTelemetryReader turns raw registry properties and a power-source time estimate
 * into a BatterySnapshot. They cover unit conversions, plausibility ranges, which key wins when
 * several can supply a value, and the placeholder returned when no battery entry can be read.
 * readBattery feeds one fake registry service plus a fake estimate, while readFixture points the
 * Linux registry and power-source backends at a directory under VEXO_FIXTURES_DIR. Every assertion
 * builds a new reader and samples it once, so no state carries from one check to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Platform/IORegistry/FakeIORegistry.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/PowerSources/FakePowerSources.hpp"
#include "Platform/PowerSources/LinuxPowerSources.hpp"
#include "VexoKesraCore/Readers/BatteryTelemetryReader.hpp"

namespace vexo {
namespace {

using platform::FakeIORegistry;
using platform::FakePowerSources;
using platform::PowerSources;
using platform::RegistryValue;
using Dictionary = RegistryValue::Dictionary;

// The properties become the only service of the battery class. The estimate defaults to the
// unknown sentinel, so tests that do not set it see only what the registry properties produce.
BatterySnapshot readBattery(Dictionary properties, double estimate = PowerSources::kTimeRemainingUnknown) {
    auto registry = std::make_shared<FakeIORegistry>();
    registry->setServicesOfClass("AppleSmartBattery", {std::move(properties)});
    // Both fakes are handed over as shared pointers, so they live as long as the reader that is
    // sampled here.
    return BatteryTelemetryReader(registry, std::make_shared<FakePowerSources>(estimate)).sample();
}

BatterySnapshot readFixture(const char* name) {
    // The fixture name is joined under the fixtures directory, and both Linux backends read from
    // that same root.
    const platform::SysRoot root(std::string(VEXO_FIXTURES_DIR) + "/" + name);
    return BatteryTelemetryReader(std::make_shared<platform::LinuxIORegistry>(root),
                                  std::make_shared<platform::LinuxPowerSources>(root))
        .sample();
}

TEST(BatteryTelemetryReader, TemperatureUnitRules) {
    const struct {
        RegistryValue raw;
        std::optional<double> celsius;
    } cases[] = {
        {2982, 25.05},                       // tenths of a kelvin
        {3080, 34.85},          {500, 5.0},  // hundredths of a degree Celsius
        {100, std::nullopt},                 // too small to tell
        {4000, std::nullopt},                // 126.85 °C is not plausible
        {2731, std::nullopt},                // −0.05 °C: not above 0
        {"3000", std::nullopt},              // not a number
    };
    for (const auto& c : cases) {
        const auto battery = readBattery({{"Temperature", c.raw}});
        // Presence is asserted first, so the dereference below only runs when both sides hold a
        // value. The streamed raw number, or -1 for the string case, names the failing row.
        ASSERT_EQ(battery.temperatureCelsius.has_value(), c.celsius.has_value()) << c.raw.number().value_or(-1);
        if (c.celsius) {
            EXPECT_NEAR(*battery.temperatureCelsius, *c.celsius, 1e-9);
        }
    }
    // With no Temperature key at all, the field stays empty.
    EXPECT_FALSE(readBattery({}).temperatureCelsius);
}

TEST(BatteryTelemetryReader, VoltageChargeAndHealthRules) {
    // Large readings are divided by 1000 as millivolts (12600 → 12.6), while 12.6 and 100 are kept
    // as volts.
    EXPECT_DOUBLE_EQ(readBattery({{"Voltage", 12600}}).voltageVolts, 12.6);
    EXPECT_DOUBLE_EQ(readBattery({{"Voltage", 12.6}}).voltageVolts, 12.6);
    EXPECT_DOUBLE_EQ(readBattery({{"Voltage", 100}}).voltageVolts, 100);
    // AppleRawBatteryVoltage is used when Voltage is absent (11900 → 11.9). With neither key the
    // voltage is 0.
    EXPECT_DOUBLE_EQ(readBattery({{"AppleRawBatteryVoltage", 11900}}).voltageVolts, 11.9);
    EXPECT_DOUBLE_EQ(readBattery({}).voltageVolts, 0);

    // The charge is clamped into 0...100 (104 → 100, -3 → 0), and a missing key reads as full.
    EXPECT_EQ(readBattery({{"CurrentCapacity", 104}}).chargePercent, 100);
    EXPECT_EQ(readBattery({{"CurrentCapacity", -3}}).chargePercent, 0);
    EXPECT_EQ(readBattery({}).chargePercent, 100);

    // Health is max over design times 100: 4500 / 5000 gives 90, and 5100 / 5000 is capped at 100.
    // A design capacity of 0 gives 100 instead of a division result.
    EXPECT_DOUBLE_EQ(readBattery({{"DesignCapacity", 5000}, {"AppleRawMaxCapacity", 4500}}).healthPercent, 90);
    EXPECT_DOUBLE_EQ(readBattery({{"DesignCapacity", 5000}, {"AppleRawMaxCapacity", 5100}}).healthPercent, 100);
    EXPECT_DOUBLE_EQ(readBattery({{"DesignCapacity", 0}, {"AppleRawMaxCapacity", 4500}}).healthPercent, 100);
    // With no max capacity key, max falls back to the design figure, so health comes out as 5000 /
    // 5000 = 100.
    const auto designOnly = readBattery({{"DesignCapacity", 5000}});
    EXPECT_EQ(designOnly.maxCapacityMah, 5000);
    EXPECT_DOUBLE_EQ(designOnly.healthPercent, 100);
}

TEST(BatteryTelemetryReader, CapacityFallbackChains) {
    // Inside BatteryData, NominalChargeCapacity (5400) is preferred over FullChargeCapacity (5300)
    // and RemainingCapacity supplies the current charge. Health is then 5400 / 6000 = 90.
    const auto nested = readBattery({{"BatteryData", Dictionary{{"DesignCapacity", 6000},
                                                                {"NominalChargeCapacity", 5400},
                                                                {"FullChargeCapacity", 5300},
                                                                {"RemainingCapacity", 2000}}}});
    EXPECT_EQ(nested.designCapacityMah, 6000);
    EXPECT_EQ(nested.maxCapacityMah, 5400);
    EXPECT_EQ(nested.currentCapacityMah, 2000);
    EXPECT_DOUBLE_EQ(nested.healthPercent, 90);
    // FullChargeCapacity is used for max only when NominalChargeCapacity is missing.
    const auto fullCharge = readBattery({{"BatteryData", Dictionary{{"FullChargeCapacity", 5300}}}});
    EXPECT_EQ(fullCharge.maxCapacityMah, 5300);
    // The top level wins; "BatteryData" that is not a dictionary counts as absent.
    const auto top = readBattery({{"DesignCapacity", 5000},
                                  {"AppleRawMaxCapacity", 4000},
                                  {"AppleRawCurrentCapacity", 1000},
                                  {"BatteryData", "garbage"}});
    EXPECT_EQ(top.designCapacityMah, 5000);
    EXPECT_EQ(top.maxCapacityMah, 4000);
    EXPECT_EQ(top.currentCapacityMah, 1000);
    // The amperage sign is kept as read, and InstantAmperage takes precedence over Amperage when
    // both are present.
    EXPECT_EQ(readBattery({{"Amperage", -1500}}).amperageMilliAmps, -1500);
    EXPECT_EQ(readBattery({{"InstantAmperage", -900}, {"Amperage", -1500}}).amperageMilliAmps, -900);
}

// PowerTelemetryData figures are milli-units divided by 1000 and kept only inside a plausible
// range. SystemLoad 0 is rejected while AdapterEfficiencyLoss 0 is kept. Voltage in must fall
// between 1 V and 60 V exclusive, and battery power may be negative but not ±300 W.
TEST(BatteryTelemetryReader, PowerTelemetryRanges) {
    // Each call wraps one key in its own PowerTelemetryData dictionary, so every assertion
    // isolates a single field.
    const auto read = [](const char* key, RegistryValue raw) {
        return readBattery({{"PowerTelemetryData", Dictionary{{key, std::move(raw)}}}});
    };
    EXPECT_DOUBLE_EQ(*read("SystemLoad", 12345).systemLoadWatts, 12.345);
    EXPECT_FALSE(read("SystemLoad", 0).systemLoadWatts);
    EXPECT_FALSE(read("SystemLoad", 500000).systemLoadWatts);
    EXPECT_DOUBLE_EQ(*read("SystemPowerIn", 65000).systemPowerInWatts, 65);
    EXPECT_FALSE(read("SystemPowerIn", -1).systemPowerInWatts);
    EXPECT_FALSE(read("SystemVoltageIn", 1000).systemVoltageIn);
    EXPECT_DOUBLE_EQ(*read("SystemVoltageIn", 20000).systemVoltageIn, 20);
    EXPECT_FALSE(read("SystemVoltageIn", 60000).systemVoltageIn);
    EXPECT_DOUBLE_EQ(*read("AdapterEfficiencyLoss", 0).adapterEfficiencyLossWatts, 0);
    EXPECT_FALSE(read("AdapterEfficiencyLoss", 100000).adapterEfficiencyLossWatts);
    EXPECT_DOUBLE_EQ(*read("BatteryPower", -15000).batteryPowerWatts, -15);
    EXPECT_FALSE(read("BatteryPower", 300000).batteryPowerWatts);
    EXPECT_FALSE(read("BatteryPower", -300000).batteryPowerWatts);
    // SystemCurrentIn has no range check, so even 987654 mA passes through.
    EXPECT_EQ(read("SystemCurrentIn", 987654).systemCurrentInMa, 987654);  // taken as read

    // Any nonzero thermally limited time sets the flag, and 0 clears it. The reason code and the
    // adapter name and watts are copied unchanged.
    const auto charger =
        readBattery({{"ChargerData", Dictionary{{"TimeChargingThermallyLimited", 12}, {"SlowChargingReason", 4}}},
                     {"AdapterDetails", Dictionary{{"Name", "96W USB-C Power Adapter"}, {"Watts", 96}}}});
    EXPECT_TRUE(charger.isChargingThermallyLimited);
    EXPECT_EQ(charger.slowChargingReason, 4);
    EXPECT_EQ(charger.adapterName, "96W USB-C Power Adapter");
    EXPECT_EQ(charger.adapterWatts, 96);
    EXPECT_FALSE(
        readBattery({{"ChargerData", Dictionary{{"TimeChargingThermallyLimited", 0}}}}).isChargingThermallyLimited);
}

// The power-source estimate, in seconds, wins over the registry's TimeRemaining and is rounded up
// to whole minutes (5430 s = 90.5 → 91). Unknown, unlimited, infinite or NaN estimates fall back
// to the registry value. There, 65535 and 0 count as no estimate, while 59999 is accepted.
TEST(BatteryTelemetryReader, TimeRemainingPrefersTheSystemEstimate) {
    EXPECT_EQ(readBattery({}, 5430).timeRemainingMinutes, 91);  // 90.5 minutes round up
    EXPECT_EQ(readBattery({{"TimeRemaining", 125}}, 5430).timeRemainingMinutes, 91);
    EXPECT_EQ(readBattery({{"TimeRemaining", 125}}).timeRemainingMinutes, 125);
    EXPECT_EQ(readBattery({{"TimeRemaining", 125}}, PowerSources::kTimeRemainingUnlimited).timeRemainingMinutes, 125);
    EXPECT_FALSE(readBattery({{"TimeRemaining", 65535}}).timeRemainingMinutes);
    EXPECT_FALSE(readBattery({{"TimeRemaining", 0}}).timeRemainingMinutes);
    EXPECT_EQ(readBattery({{"TimeRemaining", 59999}}, std::numeric_limits<double>::infinity()).timeRemainingMinutes,
              59999);
    EXPECT_FALSE(readBattery({}, std::nan("")).timeRemainingMinutes);
}

// Entries without a PortIndex are skipped and the rest are sorted by index, with id equal to the
// index. Current and watts below zero become 0, and milli-units are divided by 1000 (9000 mV → 9
// V, 2500 mW → 2.5 W).
TEST(BatteryTelemetryReader, USBCPortsAreConvertedAndSorted) {
    const auto battery = readBattery({{"PowerOutDetails", RegistryValue::Array{
                                                              Dictionary{{"PortIndex", 2},
                                                                         {"AdapterVoltage", 9000},
                                                                         {"Watts", 15000},
                                                                         {"Current", 1667},
                                                                         {"ConfiguredVoltage", 9000},
                                                                         {"ConfiguredCurrent", 3000}},
                                                              Dictionary{{"Watts", 4000}},  // no index: skipped
                                                              Dictionary{{"PortIndex", 1},
                                                                         {"Current", -5},
                                                                         {"Watts", -100},
                                                                         {"FilteredPower", 2500},
                                                                         {"ConfiguredCurrent", -1}},
                                                          }}});
    // Two of the three dictionaries carry a PortIndex, so two ports remain.
    ASSERT_EQ(battery.usbCOutputPorts.size(), 2u);
    const auto& one = battery.usbCOutputPorts[0];
    EXPECT_EQ(one.portIndex, 1);
    EXPECT_EQ(one.id, 1);
    EXPECT_EQ(one.currentMilliAmps, 0);
    EXPECT_DOUBLE_EQ(one.watts, 0);
    EXPECT_DOUBLE_EQ(one.filteredWatts, 2.5);
    // Port 1 has no AdapterVoltage, so its present voltage is 0. Its missing ConfiguredVoltage
    // defaults to 5 V, and the negative ConfiguredCurrent is clamped to 0.
    EXPECT_DOUBLE_EQ(one.voltageVolts, 0);
    EXPECT_DOUBLE_EQ(one.configuredMaxVolts, 5);
    EXPECT_EQ(one.configuredMaxCurrentMa, 0);
    const auto& two = battery.usbCOutputPorts[1];
    EXPECT_EQ(two.portIndex, 2);
    EXPECT_DOUBLE_EQ(two.voltageVolts, 9);
    EXPECT_EQ(two.currentMilliAmps, 1667);
    EXPECT_DOUBLE_EQ(two.watts, 15);
    EXPECT_DOUBLE_EQ(two.filteredWatts, 15);  // no filtered figure: the present one
    EXPECT_DOUBLE_EQ(two.configuredMaxVolts, 9);
    EXPECT_EQ(two.configuredMaxCurrentMa, 3000);

    // A list holding anything but dictionaries counts as no ports.
    EXPECT_TRUE(readBattery({{"PowerOutDetails", RegistryValue::Array{Dictionary{{"PortIndex", 1}}, 7}}})
                    .usbCOutputPorts.empty());
}

// The placeholder reads as a full, plugged-in machine with no battery. The power source reports
// 5430 s here, yet timeRemainingMinutes stays empty, so the estimate is ignored without a battery
// entry.
TEST(BatteryTelemetryReader, NoBatteryRecordWhenTheEntryIsMissingOrUnreadable) {
    const auto expectNoBattery = [](const BatterySnapshot& battery) {
        EXPECT_FALSE(battery.hasBattery);
        EXPECT_EQ(battery.chargePercent, 100);
        EXPECT_TRUE(battery.isPluggedIn);
        EXPECT_TRUE(battery.isFullyCharged);
        EXPECT_FALSE(battery.isCharging);
        EXPECT_DOUBLE_EQ(battery.healthPercent, 100);
        EXPECT_FALSE(battery.timeRemainingMinutes);
        EXPECT_TRUE(battery.usbCOutputPorts.empty());
        // The whole snapshot must equal the placeholder, so any field added to BatterySnapshot has
        // to default to its placeholder value in these paths.
        EXPECT_EQ(battery, BatterySnapshot::placeholder());
    };
    auto registry = std::make_shared<FakeIORegistry>();
    auto sources = std::make_shared<FakePowerSources>(5430);
    expectNoBattery(BatteryTelemetryReader(registry, sources).sample());
    // A service is listed, but its properties cannot be read.
    registry->setServicesOfClass("AppleSmartBattery", {std::nullopt});
    expectNoBattery(BatteryTelemetryReader(registry, sources).sample());
    // Here the class lookup itself fails.
    registry->failQueries("AppleSmartBattery");
    expectNoBattery(BatteryTelemetryReader(registry, sources).sample());
    expectNoBattery(readFixture("battery-none"));
}

TEST(BatteryTelemetryReader, DischargingLaptop) {
    const auto battery = readFixture("battery-discharging");
    EXPECT_TRUE(battery.hasBattery);
    EXPECT_EQ(battery.chargePercent, 35);
    EXPECT_FALSE(battery.isCharging);
    EXPECT_FALSE(battery.isPluggedIn);
    EXPECT_FALSE(battery.isFullyCharged);
    // The fixture's estimate takes the same seconds-to-minutes path as readBattery: 5430 s rounds
    // up to 91.
    EXPECT_EQ(battery.timeRemainingMinutes, 91);  // 5430 s
    EXPECT_EQ(battery.cycleCount, 212);
    EXPECT_EQ(battery.designCapacityMah, 5000);
    EXPECT_EQ(battery.maxCapacityMah, 4500);
    EXPECT_EQ(battery.currentCapacityMah, 1588);
    // Health is 4500 / 5000 = 90. With no separate input reported, the net battery rate equals the
    // battery power of -12 W.
    EXPECT_DOUBLE_EQ(battery.healthPercent, 90);
    EXPECT_DOUBLE_EQ(battery.voltageVolts, 12.6);
    EXPECT_EQ(battery.amperageMilliAmps, -952);
    EXPECT_FALSE(battery.temperatureCelsius);
    EXPECT_FALSE(battery.adapterName);
    EXPECT_FALSE(battery.adapterWatts);
    EXPECT_DOUBLE_EQ(*battery.batteryPowerWatts, -12);
    EXPECT_DOUBLE_EQ(*battery.netBatteryRateWatts(), -12);
    EXPECT_FALSE(battery.systemVoltageIn);
    EXPECT_TRUE(battery.usbCOutputPorts.empty());
}

TEST(BatteryTelemetryReader, ChargingLaptop) {
    const auto battery = readFixture("battery-charging");
    EXPECT_TRUE(battery.hasBattery);
    EXPECT_EQ(battery.chargePercent, 66);
    EXPECT_TRUE(battery.isCharging);
    EXPECT_TRUE(battery.isPluggedIn);
    EXPECT_EQ(battery.timeRemainingMinutes, 48);  // to full: on an adapter there is no drain estimate
    EXPECT_DOUBLE_EQ(battery.healthPercent, 98);
    EXPECT_DOUBLE_EQ(battery.voltageVolts, 12.95);
    EXPECT_EQ(battery.amperageMilliAmps, 2150);
    ASSERT_TRUE(battery.temperatureCelsius);
    EXPECT_NEAR(*battery.temperatureCelsius, 31.2, 1e-9);
    EXPECT_EQ(battery.adapterWatts, 65);
    EXPECT_DOUBLE_EQ(*battery.systemVoltageIn, 20);
    EXPECT_EQ(battery.systemCurrentInMa, 3250);
    EXPECT_DOUBLE_EQ(*battery.batteryPowerWatts, 27.843);
    // The fixture lists port 10 before port 2. Both get configured limits, but no delivered power,
    // so the total output sums to 0.
    ASSERT_EQ(battery.usbCOutputPorts.size(), 2u);
    EXPECT_EQ(battery.usbCOutputPorts[0].portIndex, 2);  // listed after port 10, sorted by index
    EXPECT_EQ(battery.usbCOutputPorts[0].configuredMaxCurrentMa, 1500);
    EXPECT_DOUBLE_EQ(battery.usbCOutputPorts[0].configuredMaxVolts, 5);
    EXPECT_EQ(battery.usbCOutputPorts[1].portIndex, 10);
    EXPECT_EQ(battery.usbCOutputPorts[1].configuredMaxCurrentMa, 3000);
    EXPECT_DOUBLE_EQ(battery.totalUSBCOutputWatts(), 0);  // sysfs reports no delivered power
}

}  // namespace
}  // namespace vexo
