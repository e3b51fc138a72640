/*
 * Checks the values that the telemetry model records derive from their raw fields: the history
 * point condensed from a whole snapshot, clamped percentages, headline figures picked from a chain
 * of fallbacks, battery energy, Wi-Fi quality, volume usage, drive health and display and core
 * labels. Most tests are tables: a local Case struct lists inputs and the expected result, a loop
 * builds the record, and the inputs are streamed into the failure message so a failing row can be
 * found. Snapshots start from placeholder values, and single fields are then overwritten, so each
 * case changes only what it tests. sampleInstant gives a fixed timestamp, and test::kNaN supplies
 * non-finite input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKesraCoreTests/TelemetrySamples.hpp"

namespace vexo {
namespace {

using testing::sampleInstant;

using OptD = std::optional<double>;

// ------------------------------------------------------------------------------------------ history point

TEST(HistoryPoint, SystemWattsFollowsTheHeadlineChainThenTheBatteryLoad) {
    // Each row sets only the power part and the battery's own load figure; expected nullopt means
    // systemWatts must be absent, not zero.
    struct Case {
        const char* what;
        PowerSnapshot power;
        OptD batteryLoad;
        OptD expected;
    };
    // Read together, the rows fix the order: a system total above 0.1 W, then DC-in above 0.1 W,
    // then the battery power's magnitude above 0.1 W, then the SoC package figure even at 0, and
    // only then the battery load. In the sixth row, battery -0.1 W is not above 0.1, so the SoC
    // 0.02 W is taken.
    const std::vector<Case> cases{
        {"tiny total, DC-in wins", {.systemTotalWatts = 0.05, .dcInWatts = 30}, 9.0, 30.0},
        {"tiny total, battery magnitude", {.systemTotalWatts = 0.05, .batteryPowerWatts = -12.3}, 9.0, 12.3},
        {"0.1 exactly fails, SoC 0 taken", {.dcInWatts = 0.1, .socPackageWatts = 0}, 9.0, 0.0},
        {"NaN total fails the threshold", {.systemTotalWatts = test::kNaN, .dcInWatts = 22}, std::nullopt, 22.0},
        {"total above 0.1 wins", {.systemTotalWatts = 18.5, .dcInWatts = 30}, 9.0, 18.5},
        {"battery 0.1 fails, SoC taken", {.socPackageWatts = 0.02, .batteryPowerWatts = -0.1}, 9.0, 0.02},
        {"nothing in power: battery load", {}, 17.5, 17.5},
        {"small figures, no SoC: battery load", {.systemTotalWatts = 0.05, .dcInWatts = 0.01}, 17.5, 17.5},
        {"nothing anywhere", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh placeholder for every row keeps one row's power fields from reaching the next.
        auto snapshot = SystemKesraSnapshot::placeholder(sampleInstant());
        snapshot.power = c.power;
        snapshot.battery.systemLoadWatts = c.batteryLoad;
        const auto watts = TelemetryHistoryPoint::fromSnapshot(snapshot).systemWatts;
        // Presence is asserted first with ASSERT, so *watts is never read from an empty optional.
        ASSERT_EQ(watts.has_value(), c.expected.has_value()) << c.what;
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*watts, *c.expected) << c.what;
        }
    }
}

// Sets a field in every part of the snapshot, then checks that the history point copies it,
// combines it or falls back to another figure.
TEST(HistoryPoint, CondensesTheSnapshotFieldByField) {
    auto s = SystemKesraSnapshot::placeholder(sampleInstant());
    s.cpu.userPercent = 70;
    s.cpu.systemPercent = 50;
    s.cpu.nicePercent = 5;
    s.cpu.performanceAveragePercent = 130;  // carried unclamped
    s.cpu.efficiencyAveragePercent = -4;
    s.memory.totalBytes = 0;
    s.memory.usedBytes = 42;
    s.gpu.deviceUtilizationPercent = 33;
    s.thermal.gpuAverageCelsius = 48;
    s.silicon.pCoreMHz = 3204;
    s.silicon.eCoreMHz = 2064;
    s.power.gpuWatts = 3.2;
    s.network.downloadBytesPerSec = 1000;
    s.network.uploadBytesPerSec = 200;
    s.disk.readBytesPerSec = 30;
    s.disk.writeBytesPerSec = 40;

    const auto p = TelemetryHistoryPoint::fromSnapshot(s);
    EXPECT_EQ(p.timestamp, sampleInstant());
    // The CPU figure is user + system + nice = 70 + 50 + 5 = 125, clamped to 100, while the
    // per-cluster averages pass through unclamped.
    EXPECT_EQ(p.cpuPercent, 100);
    EXPECT_EQ(p.pCorePercent, 130);
    EXPECT_EQ(p.eCorePercent, -4);
    // A zero total gives 0 percent rather than a division by zero, even with 42 bytes used.
    EXPECT_EQ(p.memoryPercent, 0);
    EXPECT_EQ(p.gpuPercent, 33);
    EXPECT_EQ(p.pCoreMHz, 3204);
    // Only the P- and E-core clocks were set, so the GPU clock stays absent and is not filled with
    // zero.
    EXPECT_EQ(p.gpuMHz, std::nullopt);
    EXPECT_EQ(p.cpuTempCelsius, 48);  // no CPU or SoC average: the GPU average
    EXPECT_EQ(p.gpuTempCelsius, 48);
    // The fans list is empty, so there is no fastest fan and the figure is absent rather than 0.
    EXPECT_EQ(p.maxFanRPM, std::nullopt);
    EXPECT_EQ(p.gpuWatts, 3.2);  // silicon absent: the power part's figure
    EXPECT_EQ(p.netDownBytesPerSec, 1000);
    EXPECT_EQ(p.netUpBytesPerSec, 200);
    EXPECT_EQ(p.diskReadBytesPerSec, 30);
    EXPECT_EQ(p.diskWriteBytesPerSec, 40);

    s.silicon.gpuWatts = 0;  // present silicon figure wins, even 0
    s.cpu.nicePercent = test::kNaN;
    s.memory.totalBytes = 100;
    s.memory.usedBytes = 250;
    const auto q = TelemetryHistoryPoint::fromSnapshot(s);
    EXPECT_EQ(q.gpuWatts, 0.0);
    // One NaN term makes the whole CPU total 0, not NaN; 250 used of 100 total clamps to 100
    // percent.
    EXPECT_EQ(q.cpuPercent, 0);
    EXPECT_EQ(q.memoryPercent, 100);

    // Same snapshot, new identity each time.
    EXPECT_NE(q.id, TelemetryHistoryPoint::fromSnapshot(s).id);
    // Every fromSnapshot call makes a new id, and equality compares the id too, so two points from
    // the same snapshot match only after the id is copied over.
    auto r = TelemetryHistoryPoint::fromSnapshot(s);
    EXPECT_NE(r, q);
    r.id = q.id;
    EXPECT_EQ(r, q);
}

// The placeholder without an instant still gives 0 percent for CPU, memory and GPU, and leaves
// every optional figure absent.
TEST(HistoryPoint, FromPlaceholderIsAllZeroAndAbsent) {
    const auto p = TelemetryHistoryPoint::fromSnapshot(SystemKesraSnapshot::placeholder());
    EXPECT_EQ(p.cpuPercent, 0);
    EXPECT_EQ(p.memoryPercent, 0);
    EXPECT_EQ(p.gpuPercent, 0);
    for (const auto& figure :
         {p.pCoreMHz, p.gpuMHz, p.cpuTempCelsius, p.gpuTempCelsius, p.maxFanRPM, p.systemWatts, p.gpuWatts}) {
        EXPECT_FALSE(figure.has_value());
    }
    // The four rates are non-negative here, so a zero sum shows that each of them is zero.
    EXPECT_EQ(p.netDownBytesPerSec + p.netUpBytesPerSec + p.diskReadBytesPerSec + p.diskWriteBytesPerSec, 0);
}

// ------------------------------------------------------------------------------------------ CPU, memory, thermal

TEST(CPURecords, TotalsClampAndIgnoreIdle) {
    // user 70 + system 45 = 115, clamped to 100.
    const CoreLoadEntry over{
        .id = 0, .index = 0, .cluster = CoreClusterKind::performance, .userPercent = 70, .systemPercent = 45};
    EXPECT_EQ(over.totalPercent(), 100);
    CoreLoadEntry under = over;
    under.userPercent = -5;
    under.systemPercent = 2;
    // -5 + 2 = -3 clamps up to 0; a NaN term also gives 0.
    EXPECT_EQ(under.totalPercent(), 0);
    under.userPercent = test::kNaN;
    EXPECT_EQ(under.totalPercent(), 0);

    // The placeholder is 100 percent idle, and idle is never counted in the total.
    CPUSnapshot cpu = CPUSnapshot::placeholder();
    EXPECT_EQ(cpu.idlePercent, 100);
    EXPECT_EQ(cpu.totalPercent(), 0);
    cpu.userPercent = 10;
    cpu.systemPercent = 5;
    cpu.nicePercent = 1;
    cpu.idlePercent = 84;
    // 10 + 5 + 1 = 16; the idle 84 plays no part, and the three terms need not add up to 100 with
    // it.
    EXPECT_EQ(cpu.totalPercent(), 16);
    cpu.userPercent = test::kNaN;
    EXPECT_EQ(cpu.totalPercent(), 0);
}

TEST(CPURecords, HeadlineClockPrefersThePerformanceCluster) {
    // MHz become GHz by dividing by 1000: 3204 gives 3.204.
    EXPECT_EQ((SiliconClockPowerSnapshot{.pCoreMHz = 3204, .eCoreMHz = 2064}).headlineClockGHz(), 3.204);
    // A present P-core clock wins even when it is lower than the E-core clock; E-cores are used
    // only when P-cores are absent, as in the next line.
    EXPECT_EQ((SiliconClockPowerSnapshot{.pCoreMHz = 600, .eCoreMHz = 2064}).headlineClockGHz(), 0.6);
    EXPECT_EQ((SiliconClockPowerSnapshot{.eCoreMHz = 972}).headlineClockGHz(), 0.972);
    // The GPU clock never stands in for a CPU headline, even when the silicon figures are marked
    // available.
    EXPECT_EQ((SiliconClockPowerSnapshot{.gpuMHz = 1398, .isAvailable = true}).headlineClockGHz(), std::nullopt);
}

TEST(MemoryRecords, UsedPercent) {
    struct Case {
        std::int64_t total, used;
        double expected;
    };
    constexpr std::int64_t GiB = 1LL << 30;
    // A total of zero or below gives 0; 12 of 16 GiB gives 75; more used than total clamps to 100;
    // a negative used figure clamps to 0.
    for (const auto& c : {Case{0, 5, 0}, Case{-1, 5, 0}, Case{16 * GiB, 12 * GiB, 75}, Case{16 * GiB, 17 * GiB, 100},
                          Case{16 * GiB, -GiB, 0}}) {
        const MemorySnapshot m{.totalBytes = c.total, .usedBytes = c.used};
        EXPECT_EQ(m.usedPercent(), c.expected) << c.total << " / " << c.used;
    }
}

TEST(ThermalRecords, FanSpeedPercent) {
    struct Case {
        double min, max, current, expected;
    };
    // (3600 - 1200) / (6000 - 1200) = 2400 / 4800 = 50 percent. Speeds outside the range clamp to
    // 0 or 100, and a zero-width range or a NaN reading gives 0.
    for (const auto& c : {Case{1200, 6000, 3600, 50}, Case{1200, 6000, 1000, 0}, Case{1200, 6000, 7000, 100},
                          Case{0, 1, 0.5, 50}, Case{0, 0, 500, 0}, Case{1200, 6000, test::kNaN, 0}}) {
        const FanReading fan{.id = 0,
                             .index = 0,
                             .name = "Fan",
                             .currentRPM = c.current,
                             .minRPM = c.min,
                             .maxRPM = c.max,
                             .targetRPM = 0};
        EXPECT_EQ(fan.speedPercent(), c.expected) << c.min << ".." << c.max << " at " << c.current;
    }
}

TEST(ThermalRecords, HeadlineTemperatureAndFastestFan) {
    auto sensor = [](ThermalSensorCategory category, double celsius) {
        return ThermalSensorReading{.id = "hid:x",
                                    .key = "x",
                                    .displayName = "x",
                                    .category = category,
                                    .source = ThermalSensorSource::hid,
                                    .celsius = celsius};
    };
    // The SoC average is taken over the GPU average, and the CPU average over a hotter GPU
    // average.
    EXPECT_EQ((ThermalSnapshot{.gpuAverageCelsius = 48, .socAverageCelsius = 52}).headlineCelsius(), 52);
    EXPECT_EQ((ThermalSnapshot{.cpuAverageCelsius = 61, .gpuAverageCelsius = 70}).headlineCelsius(), 61);
    ThermalSnapshot bare = ThermalSnapshot::placeholder();
    EXPECT_EQ(bare.headlineCelsius(), std::nullopt);
    EXPECT_EQ(bare.maxFanRPM(), std::nullopt);
    // With no averages, the headline comes from the sensor list; 41 is both the first reading and
    // the higher one, so this case alone cannot tell which of the two rules picks it.
    bare.sensors = {sensor(ThermalSensorCategory::storage, 41), sensor(ThermalSensorCategory::chassis, 31)};
    EXPECT_EQ(bare.headlineCelsius(), 41);
    bare.fans = {FanReading{.id = 0, .index = 0, .name = "L", .currentRPM = 1800},
                 FanReading{.id = 1, .index = 1, .name = "R", .currentRPM = 2400}};
    // The fastest fan is the highest current RPM in the list: 2400 over 1800.
    EXPECT_EQ(bare.maxFanRPM(), 2400);
}

TEST(ThermalRecords, StateFromTheSystemLevelAndItsTitles) {
    EXPECT_EQ(systemThermalStateFromLevel(0), SystemThermalState::nominal);
    EXPECT_EQ(systemThermalStateFromLevel(1), SystemThermalState::fair);
    EXPECT_EQ(systemThermalStateFromLevel(3), SystemThermalState::critical);
    // Levels outside the known range, above or below, fall back to nominal rather than failing.
    EXPECT_EQ(systemThermalStateFromLevel(4), SystemThermalState::nominal);
    EXPECT_EQ(systemThermalStateFromLevel(-1), SystemThermalState::nominal);
    EXPECT_EQ(rawValue(SystemThermalState::fair), "fair");
    EXPECT_EQ(titleEN(SystemThermalState::fair), "Warm");
    EXPECT_EQ(titleTR(SystemThermalState::fair), "Ilık");
    // Parsing accepts only the raw value, so a display title such as "Warm" does not map back to a
    // state.
    EXPECT_EQ(enumFromRaw<SystemThermalState>("Warm"), std::nullopt);
}

// ------------------------------------------------------------------------------------------ power and battery

TEST(PowerRecords, HeadlineWatts) {
    // The system total 0.05 W is not above the threshold, so DC-in 30 W is the headline; a battery
    // draw of -12 W is reported as 12.
    EXPECT_EQ((PowerSnapshot{.systemTotalWatts = 0.05, .dcInWatts = 30}).headlineWatts(), 30);
    EXPECT_EQ((PowerSnapshot{.batteryPowerWatts = -12}).headlineWatts(), 12);
    // The SoC figure is taken although 0.02 W is below the 0.1 W threshold that the other figures
    // must pass.
    EXPECT_EQ((PowerSnapshot{.socPackageWatts = 0.02}).headlineWatts(), 0.02);
    EXPECT_EQ(PowerSnapshot::placeholder().headlineWatts(), std::nullopt);
}

TEST(PowerRecords, PortsAndBatteryEnergy) {
    auto port = [](double watts, std::int64_t milliAmps) {
        // Every port shares the id 2 and differs only in watts and milliamps, so each check turns
        // on those two values.
        return USBCOutputPort::make(2, 5, milliAmps, watts, 0, 5, 0);
    };
    EXPECT_EQ(port(1, 0).id, 2);
    // A port counts as drawing power at 0.05 W or more, or at 10 mA or more; 0.04 W with 9 mA
    // meets neither.
    EXPECT_FALSE(port(0.04, 9).isDrawingPower());
    EXPECT_TRUE(port(0.05, 0).isDrawingPower());
    EXPECT_TRUE(port(0, 10).isDrawingPower());

    BatterySnapshot battery = BatterySnapshot::placeholder();
    EXPECT_EQ(battery.totalUSBCOutputWatts(), 0);
    battery.usbCOutputPorts = {port(4.5, 900), port(7.5, 1500)};
    // The total is the sum of the ports' watts: 4.5 + 7.5 = 12.
    EXPECT_EQ(battery.totalUSBCOutputWatts(), 12);

    battery.voltageVolts = 12.6;
    battery.currentCapacityMah = 3000;
    battery.amperageMilliAmps = -1500;
    // Voltage, capacity and current are set, yet the energy figures stay absent until hasBattery
    // is true.
    EXPECT_EQ(battery.remainingWattHours(), std::nullopt);  // no battery
    EXPECT_EQ(battery.netBatteryRateWatts(), std::nullopt);
    battery.hasBattery = true;
    ASSERT_TRUE(battery.remainingWattHours().has_value());
    // 12.6 V × 3000 mAh / 1000 = 37.8 Wh.
    EXPECT_DOUBLE_EQ(*battery.remainingWattHours(), 37.8);
    battery.voltageVolts = 12;
    // With no battery power figure, the rate is volts × milliamps / 1000: 12 × -1500 / 1000 = -18
    // W, negative while discharging.
    EXPECT_EQ(battery.netBatteryRateWatts(), -18);
    battery.batteryPowerWatts = 5.5;
    // A present battery power figure wins over the volts × amps product.
    EXPECT_EQ(battery.netBatteryRateWatts(), 5.5);
    battery.voltageVolts = 1;
    // At 1 V the remaining energy is reported as absent rather than computed as 3 Wh.
    EXPECT_EQ(battery.remainingWattHours(), std::nullopt);
}

TEST(PowerRecords, CellBalance) {
    struct Case {
        std::int64_t delta;
        const char* en;
        const char* tr;
    };
    // The bands are: up to 15 mV is balanced, negative spreads included; 16 to 40 mV is slight
    // drift; 41 mV and above is imbalanced.
    for (const auto& c :
         {Case{-3, "Balanced", "Dengeli"}, Case{15, "Balanced", "Dengeli"}, Case{16, "Slight Drift", "Hafif Fark"},
          Case{40, "Slight Drift", "Hafif Fark"}, Case{41, "Imbalanced", "Dengesiz"}}) {
        const BatteryCellBalanceSnapshot cells{.cellVoltagesVolts = {4.1, 4.0}, .deltaMillivolts = c.delta};
        EXPECT_EQ(cells.balanceHealthEN(), c.en) << c.delta;
        EXPECT_EQ(cells.balanceHealthTR(), c.tr) << c.delta;
    }
    const auto none = BatteryCellBalanceSnapshot::placeholder();
    EXPECT_FALSE(none.hasCells());
    EXPECT_EQ(none.balanceHealthEN(), "Balanced");
    EXPECT_EQ(none.chargeControlCapability, ChargeControlCapability::coachOnly);

    EXPECT_EQ(BatteryCellBalanceSnapshot::millivoltSpread({}), 0);
    EXPECT_EQ(BatteryCellBalanceSnapshot::millivoltSpread({4.1}), 0);
    // The spread is the highest cell minus the lowest, in millivolts: 4.101 - 4.06 = 0.041 V,
    // which is 41 mV.
    EXPECT_EQ(BatteryCellBalanceSnapshot::millivoltSpread({4.101, 4.06, 4.0995}), 41);
    EXPECT_EQ(BatteryCellBalanceSnapshot::millivoltSpread({3.9156, 3.9}), 16);  // to the nearest millivolt
    // A NaN cell makes the whole spread 0 rather than NaN.
    EXPECT_EQ(BatteryCellBalanceSnapshot::millivoltSpread({4.0, test::kNaN, 3.9}), 0);
}

TEST(PowerRecords, ChargeControlTexts) {
    EXPECT_FALSE(supportsHardwareControl(ChargeControlCapability::coachOnly));
    EXPECT_TRUE(supportsHardwareControl(ChargeControlCapability::smcIntelBCLM));
    EXPECT_EQ(badgeLabel(ChargeControlCapability::smcChargeInhibitCH0B), "SMC CH0B/CH0C");
    // The description is compared character for character, including the em dash, so any change to
    // its wording must also change this test.
    EXPECT_EQ(descriptionEN(ChargeControlCapability::coachOnly),
              "No writable SMC charge key detected on this Mac \u2014 root-free Charge Coach alerts remain active.");
}

TEST(PowerRecords, BatteryPlaceholderIsAFullPluggedInAdapterWithoutBattery) {
    const auto b = SystemKesraSnapshot::placeholder().battery;
    EXPECT_FALSE(b.hasBattery);
    EXPECT_EQ(b.chargePercent, 100);
    EXPECT_TRUE(b.isPluggedIn);
    EXPECT_TRUE(b.isFullyCharged);
    EXPECT_EQ(b.healthPercent, 100);
    EXPECT_EQ(b.systemLoadWatts, std::nullopt);
}

// ------------------------------------------------------------------------------------------ network

TEST(NetworkRecords, WiFiQualityAndSignalToNoise) {
    struct Case {
        bool connected;
        std::int64_t rssi, noise, snr, quality;
    };
    // The SNR is RSSI minus noise, floored at 0: -40 - (-95) = 55, while -95 - (-90) = -5 becomes
    // 0. It is 0 when the link is down or when either figure is 0.
    for (const auto& c : {Case{false, -40, -95, 0, 0}, Case{true, 0, -95, 0, 0}, Case{true, -40, -95, 55, 91},
                          Case{true, -95, -90, 0, 0}, Case{true, -62, -92, 30, 51}, Case{true, -63, -92, 29, 49},
                          Case{true, -30, -92, 62, 100}, Case{true, -91, -92, 1, 0}, Case{true, -50, 0, 0, 73}}) {
        const WiFiSignalSnapshot w{
            .isConnected = c.connected, .interfaceName = "wlan0", .rssiDbm = c.rssi, .noiseDbm = c.noise};
        // Quality depends only on RSSI: with noise 0, -50 dBm still scores 73. Between -63 and -40
        // dBm each dBm moves quality by about 1.8 points, and -30 and -91 clamp to 100 and 0.
        EXPECT_EQ(w.snrDb(), c.snr) << c.rssi << "/" << c.noise;
        EXPECT_EQ(w.signalQualityPercent(), c.quality) << c.rssi << "/" << c.noise;
    }
}

TEST(NetworkRecords, ProcessEntriesTakeTheirIdentityFromThePid) {
    // The id is the pid 42; the negative download -3 clamps to 0, so the total is 0 + 10.
    const auto net = ProcessNetworkEntry::make(42, "curl", -3, 10, 5, 6);
    EXPECT_EQ(net.id, 42);
    EXPECT_EQ(net.downloadBytesPerSec, 0);
    EXPECT_EQ(net.uploadBytesPerSec, 10);
    EXPECT_EQ(net.totalBytesPerSec(), 10);
    EXPECT_EQ(ProcessNetworkEntry::make(1, "x", test::kNaN, 0, 0, 0).downloadBytesPerSec, 0);

    const auto top = TopProcessEntry::make(4242, "make", "/usr/bin/make", 1, 2, 3, 1000, 500, 4);
    EXPECT_EQ(top.id, 4242);
    // The disk total is read plus write: 1000 + 500 = 1500.
    EXPECT_EQ(top.totalDiskBytesPerSec(), 1500);
    auto other = top;
    other.executablePath = "/usr/local/bin/make";
    // Equality covers the executable path as well as the pid, name and rates.
    EXPECT_NE(top, other);
}

TEST(NetworkRecords, LatencyPlaceholderProbesTheDefaultTarget) {
    auto latency = NetworkLatencySnapshot::placeholder();
    // The placeholder has no latency figure and no VPN interfaces; a VPN counts as active as soon
    // as the list holds any entry.
    EXPECT_EQ(latency.targetHost, defaultProbeTarget);
    EXPECT_FALSE(latency.isVPNActive());
    EXPECT_FALSE(latency.latencyMs.has_value());
    latency.vpnInterfaces = {"wg0 (10.8.0.2)"};
    EXPECT_TRUE(latency.isVPNActive());
    EXPECT_EQ(NetworkSnapshot::placeholder().activeInterface, "en0");
    EXPECT_EQ(WiFiSignalSnapshot::placeholder().interfaceName, "en0");
}

// ------------------------------------------------------------------------------------------ storage and displays

TEST(StorageRecords, VolumeUsage) {
    struct Case {
        std::int64_t total, available;
        std::optional<std::int64_t> reserved;
        std::int64_t used;
        double percent;
    };
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // Used is total minus available minus a positive reserve, clamped at 0. Percent is used over
    // the space users can reach, total minus reserve: 1000 - 618 = 382, of which 72 is used.
    // Overflow-sized totals and a negative available figure must not wrap.
    const Case cases[] = {
        {0, 0, std::nullopt, 0, 0},
        {100, 150, std::nullopt, 0, 0},
        {500000000000, 125000000000, std::nullopt, 375000000000, 75},
        {kMax, -1, std::nullopt, kMax, 100},
        // No reserve: the same figures as without one.
        {500000000000, 125000000000, 0, 375000000000, 75},
        // A reserve is neither used nor available: used 72 of the 382 users can have.
        {1000, 310, 618, 72, 72.0 / 382.0 * 100},
        // Full for users while the superuser's reserve is left.
        {1000, 0, 50, 950, 100},
        // A reserve larger than the space not available leaves nothing used; a negative one counts as none.
        {1000, 400, 700, 0, 0},
        {1000, 250, -5, 750, 75},
        {kMax, 0, kMax, 0, 0},
    };
    for (const auto& c : cases) {
        const VolumeUsageEntry v{.id = "/",
                                 .name = "root",
                                 .mountPath = "/",
                                 .totalBytes = c.total,
                                 .availableBytes = c.available,
                                 .reservedBytes = c.reserved};
        // The reserve is printed as "none" when absent, so an absent reserve and a zero reserve
        // read apart in failure output.
        const std::string what = std::to_string(c.total) + " / " + std::to_string(c.available) + " / " +
                                 (c.reserved ? std::to_string(*c.reserved) : "none");
        EXPECT_EQ(v.usedBytes(), c.used) << what;
        EXPECT_DOUBLE_EQ(v.usedPercent(), c.percent) << what;
    }
}

TEST(StorageRecords, PrimaryVolumePrefersTheRoot) {
    auto volume = [](const char* path) {
        return VolumeUsageEntry{.id = path, .name = path, .mountPath = path, .totalBytes = 1, .availableBytes = 0};
    };
    DiskSnapshot disk = DiskSnapshot::placeholder();
    // With no volumes there is no primary volume.
    EXPECT_EQ(disk.primaryVolume(), std::nullopt);
    disk.volumes = {volume("/home"), volume("/boot")};
    // Without a root mount, the first volume in the list is chosen, not the later /boot.
    EXPECT_EQ(disk.primaryVolume()->mountPath, "/home");
    disk.volumes.push_back(volume("/"));
    // A root mount wins even when it comes last in the list.
    EXPECT_EQ(disk.primaryVolume()->mountPath, "/");
}

TEST(StorageRecords, NVMeHealthAndTheUnavailableForm) {
    const auto unavailable = NVMeSmartSnapshot::unavailable();
    EXPECT_FALSE(unavailable.isAvailable);
    EXPECT_EQ(unavailable.modelName, "");
    EXPECT_EQ(unavailable.availableSparePercent, 100);
    EXPECT_EQ(unavailable.availableSpareThreshold, 10);
    // The unavailable form reports full health: 0 percent used gives 100.
    EXPECT_EQ(unavailable.healthPercent(), 100);
    EXPECT_EQ(SystemKesraSnapshot::placeholder().disk.smart, unavailable);

    NVMeSmartSnapshot smart = unavailable;
    // Health is 100 minus the percentage used, clamped to 0 to 100: 3 gives 97, 150 gives 0, -5
    // gives 100. The minimum int64 must also give 100 and not overflow.
    for (const auto& [used, health] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {3, 97}, {100, 0}, {150, 0}, {-5, 100}, {std::numeric_limits<std::int64_t>::min(), 100}}) {
        smart.percentageUsed = used;
        EXPECT_EQ(smart.healthPercent(), health) << used;
    }
    smart.totalBytesWritten = 2.5e12;
    // Terabytes use powers of ten: 2.5e12 bytes / 1e12 = 2.5.
    EXPECT_EQ(smart.terabytesWritten(), 2.5);
}

TEST(DisplayRecords, ProMotionAndHDR) {
    // Both figures sit just below their limits: 119 Hz and a headroom of 1.05.
    DisplayRefreshSnapshot d{.id = "cg-1", .displayName = "Panel", .maxRefreshHz = 119, .potentialEDRHeadroom = 1.05};
    EXPECT_FALSE(d.isProMotion());
    EXPECT_FALSE(d.supportsHDR());
    // 120 Hz counts as ProMotion, and a headroom of 1.06 counts as HDR.
    d.maxRefreshHz = 120;
    d.potentialEDRHeadroom = 1.06;
    EXPECT_TRUE(d.isProMotion());
    EXPECT_TRUE(d.supportsHDR());
}

// ------------------------------------------------------------------------------------------ profile and snapshot

TEST(HardwareProfileRecord, CoreSummary) {
    struct Case {
        std::int64_t total, p, e;
        const char* text;
    };
    // The P + E split is shown only when both counts are positive. The total is printed as given
    // even when P + E does not add up to it, as with 12 over 4 + 4, and a negative count drops the
    // split.
    for (const auto& c :
         {Case{10, 4, 6, "10 Core (4P + 6E)"}, Case{8, 4, 4, "8 Core (4P + 4E)"}, Case{8, 4, 0, "8 Core"},
          Case{1, 0, 0, "1 Core"}, Case{12, 4, 4, "12 Core (4P + 4E)"}, Case{8, -1, 4, "8 Core"}}) {
        const HardwareProfile profile{.totalCores = c.total, .performanceCores = c.p, .efficiencyCores = c.e};
        EXPECT_EQ(profile.coreSummary(), c.text);
    }
}

TEST(SnapshotRecord, PlaceholdersEqualOnlyAtTheSameInstant) {
    const auto a = SystemKesraSnapshot::placeholder(sampleInstant());
    // Equality compares the timestamp too, so placeholders one second apart differ.
    EXPECT_EQ(a, SystemKesraSnapshot::placeholder(sampleInstant()));
    EXPECT_NE(a, SystemKesraSnapshot::placeholder(sampleInstant() + std::chrono::seconds(1)));
    EXPECT_EQ(a.healthReport.score, 100);
    EXPECT_EQ(a.healthReport.statusTR, "Mükemmel");
    EXPECT_TRUE(a.healthReport.insights.empty());
    EXPECT_EQ(a.gpu.modelName, "GPU");
    EXPECT_EQ(a.memory.pressureLevel, MemoryPressureLevel::normal);
    EXPECT_EQ(a.metalMemory.swapRisk, MetalSwapRiskLevel::safe);

    // An absent culprit differs from process 0; insight order matters.
    const DiagnosticInsight first{.id = "a", .severity = DiagnosticSeverity::info};
    DiagnosticInsight second = first;
    second.id = "b";
    DiagnosticInsight blamed = first;
    blamed.culpritPID = 0;
    // culpritPID is optional, so an absent culprit and process 0 compare as different.
    EXPECT_NE(first, blamed);
    // Insights are compared as an ordered list, so the same two in swapped order make different
    // reports.
    EXPECT_NE((SystemHealthReport{.insights = {first, second}}), (SystemHealthReport{.insights = {second, first}}));
}

}  // namespace
}  // namespace vexo
