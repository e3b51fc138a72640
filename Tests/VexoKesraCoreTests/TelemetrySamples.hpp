/*
 * Supplies fixed, fully populated telemetry values for tests: one wall instant, a steady-clock
 * reading paired with it, a hardware profile and a snapshot with every section set. fullSnapshot
 * starts from the placeholder dated at sampleInstant and then overwrites each section in turn.
 * steadyAt measures any wall time from sampleInstant, so tests that need both clocks get readings
 * that agree. Many figures are chosen so related fields agree with one another, and some sit at
 * numeric extremes, so an encoder that loses precision, sign or width shows up as a mismatch.
 */
#pragma once

// A snapshot with every optional present and every list filled, for the JSON and equality tests.

#include <chrono>
#include <limits>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo::testing {

/// 2026-03-01T12:30:05Z: a whole second, so it survives the JSON date form.
inline Date sampleInstant() {
    return dateFromUnixSeconds(1772368205);
}

/// The steady clock's reading at a wall time, for a wall clock that is never stepped: the two go
/// together, `sampleInstant` a thousand hours after boot.
inline SteadyTime steadyAt(Date wall) {
    // Offset from a fixed base: steadyAt(sampleInstant()) is 1000 h, and a wall time 5 s later
    // gives 1000 h + 5 s. A wall time earlier gives less, and stays positive for anything within
    // 1000 h before. duration_cast truncates toward zero where the steady tick is coarser than the
    // wall difference's unit.
    return SteadyTime(std::chrono::hours(1000)) +
           std::chrono::duration_cast<SteadyClock::duration>(wall - sampleInstant());
}

/// A laptop profile with both core clusters reported.
inline HardwareProfile sampleProfile() {
    // totalMemoryBytes is 2^35, 32 GiB.
    return HardwareProfile{.modelName = "ThinkPad X1 Carbon Gen 11",
                           .chipName = "13th Gen Intel(R) Core(TM) i7-1365U",
                           .architecture = "x86_64",
                           .totalCores = 12,
                           .performanceCores = 2,
                           .efficiencyCores = 8,
                           .totalMemoryBytes = 34359738368,
                           .osVersionString = "Debian GNU/Linux 12",
                           .hostName = "desk",
                           .isAppleSilicon = false};
}

// Returns a fresh value on each call, so a test may change its copy without affecting others; any
// field not assigned below keeps what placeholder gave it.
inline SystemKesraSnapshot fullSnapshot() {
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder(sampleInstant());
    // The four shares add to 100 (21.5 + 8.25 + 68 + 2.25). Each cluster average equals its one
    // core's user plus system: 10 + 5 = 15 for efficiency and 40 + 12.5 = 52.5 for performance.
    // Quarters and halves are exact in binary, so they compare equal after a round trip.
    s.cpu = CPUSnapshot{
        .userPercent = 21.5,
        .systemPercent = 8.25,
        .idlePercent = 68.0,
        .nicePercent = 2.25,
        .perCore =
            {CoreLoadEntry{
                 .id = 0, .index = 0, .cluster = CoreClusterKind::efficiency, .userPercent = 10, .systemPercent = 5},
             CoreLoadEntry{.id = 1,
                           .index = 1,
                           .cluster = CoreClusterKind::performance,
                           .userPercent = 40,
                           .systemPercent = 12.5}},
        .performanceAveragePercent = 52.5,
        .efficiencyAveragePercent = 15,
        .loadAverage1m = 2.31,
        .loadAverage5m = 1.9,
        .loadAverage15m = 1.2,
        .uptimeSeconds = 86400.5,
    };
    // The figures add up: app 8e9 + wired 2e9 + compressed 2884901888 equals used, 12 GiB. Used
    // plus free, 4 GiB, equals total, 16 GiB, and swap is half used.
    s.memory = MemorySnapshot{
        .totalBytes = 17179869184,
        .usedBytes = 12884901888,
        .appBytes = 8000000000,
        .wiredBytes = 2000000000,
        .compressedBytes = 2884901888,
        .cachedBytes = 3000000000,
        .freeBytes = 4294967296,
        .swapTotalBytes = 2147483648,
        .swapUsedBytes = 1073741824,
        .pressureLevel = MemoryPressureLevel::warning,
        .pressurePercent = 74,
        .pageInsPerSec = 12.5,
        .pageOutsPerSec = 0.5,
    };
    // 512 MiB in use of 1 GiB allocated, the same pair that metalMemory carries below.
    s.gpu = GPUSnapshot{
        .modelName = "Mesa Intel(R) Graphics",
        .deviceUtilizationPercent = 33,
        .rendererUtilizationPercent = 30,
        .tilerUtilizationPercent = 12,
        .inUseMemoryBytes = 536870912,
        .allocatedMemoryBytes = 1073741824,
        .isAvailable = true,
    };
    // ceilingUsagePercent matches gpuInUseBytes over recommendedMaxWorkingSetBytes: 536870912 /
    // 11453251584 is 4.6875 %, or 4.69 to two places.
    s.metalMemory = MetalMemorySnapshot{
        .isAvailable = true,
        .deviceName = "GPU 0",
        .hasUnifiedMemory = true,
        .recommendedMaxWorkingSetBytes = 11453251584,
        .gpuInUseBytes = 536870912,
        .gpuAllocatedBytes = 1073741824,
        .estimatedAvailableForLLMBytes = 9000000000,
        .ceilingUsagePercent = 4.69,
        .swapRisk = MetalSwapRiskLevel::tight,
    };
    // cpuPeakCelsius is the CPU sensor's 70.25 and ssdCelsius is the storage sensor's 41. Each
    // sensor id is its source, a colon and its key, and one key holds spaces. The fan runs at its
    // target, inside its min and max.
    s.thermal = ThermalSnapshot{
        .cpuAverageCelsius = 61.5,
        .cpuPeakCelsius = 70.25,
        .gpuAverageCelsius = 55,
        .socAverageCelsius = 58,
        .ssdCelsius = 41,
        .batteryCelsius = 31.5,
        .ambientCelsius = 27,
        .systemState = SystemThermalState::fair,
        .sensors = {ThermalSensorReading{.id = "smc:Tp01",
                                         .key = "Tp01",
                                         .displayName = "P-Core 1",
                                         .category = ThermalSensorCategory::cpu,
                                         .source = ThermalSensorSource::smc,
                                         .celsius = 70.25},
                    ThermalSensorReading{.id = "hid:NAND CH0 temp",
                                         .key = "NAND CH0 temp",
                                         .displayName = "NAND",
                                         .category = ThermalSensorCategory::storage,
                                         .source = ThermalSensorSource::hid,
                                         .celsius = 41}},
        .fans = {FanReading{.id = 0,
                            .index = 0,
                            .name = "Left",
                            .currentRPM = 2400,
                            .minRPM = 1200,
                            .maxRPM = 6000,
                            .targetRPM = 2400}},
    };
    // batteryPowerWatts is negative and equals battery.batteryPowerWatts, so a sign lost in
    // encoding shows; dcInWatts matches battery.systemPowerInWatts.
    s.power = PowerSnapshot{.systemTotalWatts = 18.5,
                            .dcInWatts = 30,
                            .socPackageWatts = 9.75,
                            .cpuWatts = 6.5,
                            .gpuWatts = 2.25,
                            .batteryPowerWatts = -4.5};
    // gpuMHz equals its maximum, and aneWatts is zero, so a field set to zero is still present.
    s.silicon = SiliconClockPowerSnapshot{.pCoreMHz = 3204,
                                          .pCoreMaxMHz = 3504,
                                          .eCoreMHz = 2064,
                                          .eCoreMaxMHz = 2424,
                                          .gpuMHz = 1398,
                                          .gpuMaxMHz = 1398,
                                          .cpuWatts = 6.25,
                                          .gpuWatts = 2.5,
                                          .aneWatts = 0,
                                          .dramWatts = 0.75,
                                          .isAvailable = true};
    // Capacities agree with the percentages: 5559 / 6075 is 91.5 % health and 4503 / 5559 is 81 %
    // charge. Input power agrees too: 20.1 V at 1490 mA is about 30 W, the systemPowerInWatts.
    // amperageMilliAmps and batteryPowerWatts are negative.
    s.battery = BatterySnapshot{
        .hasBattery = true,
        .chargePercent = 81,
        .isCharging = true,
        .isPluggedIn = true,
        .isFullyCharged = false,
        .timeRemainingMinutes = 42,
        .cycleCount = 312,
        .healthPercent = 91.5,
        .designCapacityMah = 6075,
        .maxCapacityMah = 5559,
        .currentCapacityMah = 4503,
        .voltageVolts = 12.6,
        .amperageMilliAmps = -1500,
        .temperatureCelsius = 31.5,
        .adapterName = "USB-C Power Adapter",
        .adapterWatts = 67,
        .systemLoadWatts = 17.5,
        .systemPowerInWatts = 30,
        .adapterEfficiencyLossWatts = 1.25,
        .systemVoltageIn = 20.1,
        .systemCurrentInMa = 1490,
        .batteryPowerWatts = -4.5,
        .isChargingThermallyLimited = true,
        .slowChargingReason = 8,
        .usbCOutputPorts = {USBCOutputPort::make(1, 5.0, 900, 4.5, 4.4, 5.0, 3000)},
    };
    // deltaMillivolts is the spread of the three cells: 4.101 − 4.088 V = 13 mV.
    s.batteryCells =
        BatteryCellBalanceSnapshot{.cellVoltagesVolts = {4.101, 4.088, 4.095},
                                   .deltaMillivolts = 13,
                                   .chargeControlCapability = ChargeControlCapability::smcChargeInhibitCHTE,
                                   .hardwareChargingPaused = true};
    // totalReadBytes is 2^64 − 1, the largest unsigned 64-bit value, so a path through a double or
    // a signed type cannot return it unchanged. The volume has a quarter of its 500e9 bytes free,
    // and mediaErrors keeps a zero present.
    s.disk = DiskSnapshot{
        .readBytesPerSec = 1048576,
        .writeBytesPerSec = 524288.5,
        .readIOPS = 120,
        .writeIOPS = 45.5,
        .totalReadBytes = 18446744073709551615ULL,
        .totalWrittenBytes = 9007199254740993ULL,  // 2^53 + 1: must stay exact
        .volumes = {VolumeUsageEntry{.id = "/",
                                     .name = "root",
                                     .mountPath = "/",
                                     .totalBytes = 500000000000,
                                     .availableBytes = 125000000000,
                                     .isInternal = true,
                                     .reservedBytes = 25000000000}},
        .smart = NVMeSmartSnapshot{.isAvailable = true,
                                   .modelName = "Samsung SSD 980 PRO 1TB",
                                   .criticalWarning = 255,
                                   .percentageUsed = 3,
                                   .availableSparePercent = 100,
                                   .availableSpareThreshold = 10,
                                   .temperatureCelsius = 38,
                                   .totalBytesRead = 1.25e13,
                                   .totalBytesWritten = 2.5e12,
                                   .powerCycles = 1200,
                                   .powerOnHours = 4410,
                                   .unsafeShutdowns = 17,
                                   .mediaErrors = 0},
    };
    // sessionDownloadBytes is 2^32, one past the largest 32-bit unsigned value, so a 32-bit
    // counter would wrap it to 0. localIPAddress is the same string that networkLatency.localIP
    // holds.
    s.network = NetworkSnapshot{.downloadBytesPerSec = 125000.5,
                                .uploadBytesPerSec = 2048,
                                .sessionDownloadBytes = 4294967296ULL,
                                .sessionUploadBytes = 123456789,
                                .activeInterface = "enp3s0",
                                .localIPAddress = "192.168.1.20"};
    // Each list holds at least one entry, and the VPN entry packs an interface and its address
    // into a single string.
    s.networkLatency = NetworkLatencySnapshot{.targetHost = "127.0.0.1",
                                              .localIP = "192.168.1.20",
                                              .vpnInterfaces = {"wg0 (10.8.0.2)"},
                                              .dnsServers = {"192.168.1.1"},
                                              .latencyMs = 12.5,
                                              .jitterMs = 1.25,
                                              .packetLossPercent = 10,
                                              .isReachable = true,
                                              .recentLatencyMs = {11.5, 12.5}};
    // Both signal levels are negative; their gap, −62 − (−92), is a 30 dB margin above noise.
    s.wifi = WiFiSignalSnapshot{.isConnected = true,
                                .interfaceName = "wlp2s0",
                                .rssiDbm = -62,
                                .noiseDbm = -92,
                                .txRateMbps = 866.7,
                                .channel = 36,
                                .bandLabel = "5 GHz"};
    s.peripherals = {PeripheralBatteryEntry{
        .id = "MX Master:Bluetooth", .name = "MX Master", .transport = "Bluetooth", .batteryPercent = 64}};
    // The id joins pid, assertion type and name with colons. The two prevention flags differ, so a
    // swap between them shows.
    s.powerAssertions = {PowerAssertionEntry{.id = "4242:PreventUserIdleSystemSleep:backup",
                                             .pid = 4242,
                                             .processName = "backupd",
                                             .assertionType = "PreventUserIdleSystemSleep",
                                             .assertionName = "backup",
                                             .preventsSystemSleep = true,
                                             .preventsDisplaySleep = false,
                                             .activeSeconds = 95.5}};
    // The two headroom values differ, 1 against 16, so each is checked on its own.
    s.displays = {DisplayRefreshSnapshot{.id = "cg-1",
                                         .displayName = "Built-in Display",
                                         .maxRefreshHz = 120,
                                         .currentEDRHeadroom = 1.0,
                                         .potentialEDRHeadroom = 16,
                                         .isBuiltIn = true}};
    // The pid is the largest std::int32_t, so the widest pid must pass through whole.
    const TopProcessEntry busy =
        TopProcessEntry::make(std::numeric_limits<std::int32_t>::max(), "cc1plus",
                              "/usr/lib/gcc/x86_64-linux-gnu/12/cc1plus", 98.5, 734003200, 1, 0, 1048576, 98.7);
    // The one busy entry fills all four lists, so each list's encoding is checked against the same
    // values.
    s.topCPUProcesses = {busy};
    s.topMemoryProcesses = {busy};
    s.topDiskProcesses = {busy};
    s.topEnergyProcesses = {busy};
    // The third argument is 2^64 − 1, the same extreme as totalReadBytes.
    s.topNetworkProcesses = {ProcessNetworkEntry::make(811, "curl", 52000, 1200, 18446744073709551615ULL, 0)};
    // The TR strings carry letters beyond ASCII, so multi-byte UTF-8 goes through the encoders;
    // culpritPID 0 keeps a zero present.
    s.healthReport = SystemHealthReport{
        .score = 72,
        .statusEN = "Active Load",
        .statusTR = "Yoğun Yük",
        .insights = {DiagnosticInsight{.id = "cpu-runaway",
                                       .severity = DiagnosticSeverity::warning,
                                       .titleEN = "Runaway process",
                                       .titleTR = "Kaçak süreç",
                                       .detailEN = "cc1plus uses 98% CPU",
                                       .detailTR = "cc1plus %98 CPU kullanıyor",
                                       .culpritPID = 0}},
    };
    return s;
}

}  // namespace vexo::testing
