/*
 * Produces one telemetry snapshot per call. The clock is read once and the pass time is recorded
 * under a short lock. Each reader, or its cached source, is then asked in a fixed order, the power
 * and battery figures are merged, and a health report computed from the finished snapshot is
 * attached. Process lists are primed again when the last process scan is stale relative to the
 * engine's own pace. Missing clock functions are filled at construction, so later calls never
 * invoke an empty one.
 */
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"

namespace vexo {

namespace {

// Minimum refresh intervals, in seconds, passed to the throttled sources.
constexpr double powerAssertionsRefreshSeconds = 4.0;
constexpr double batteryCellsRefreshSeconds = 5.0;
constexpr double latencyRefreshSeconds = 5.0;
// The per-process network reader gets at least these figures whatever the top-process settings
// say: a limit of 3 with a 1.0 s refresh becomes 6 and 2.5 s.
constexpr std::int64_t processNetworkMinLimit = 6;
constexpr double processNetworkMinRefreshSeconds = 2.5;

/// Fills the CPU and GPU power from the energy counters where they have them, the battery
/// power and temperature from the battery reader where the SMC has none.
void mergePower(PowerSnapshot& power, ThermalSnapshot& thermal, const SiliconClockPowerSnapshot& silicon,
                const BatterySnapshot& battery) {
    // A figure from the energy counters replaces the SMC one only when present; otherwise the SMC
    // value stays.
    const std::optional<double> gpuWatts = silicon.gpuWatts ? silicon.gpuWatts : power.gpuWatts;
    std::optional<double> cpuWatts = silicon.cpuWatts ? silicon.cpuWatts : power.cpuWatts;
    // CPU power is derived only when the package strictly exceeds the GPU: a 12 W package and 4 W
    // GPU give 8 W, while 3 W and 4 W leave it absent rather than negative or zero.
    if (!cpuWatts && power.socPackageWatts && gpuWatts && *power.socPackageWatts > *gpuWatts) {
        cpuWatts = *power.socPackageWatts - *gpuWatts;
    }
    power.gpuWatts = gpuWatts;
    power.cpuWatts = cpuWatts;
    // The battery reader only fills gaps; SMC values already set are kept.
    if (!power.batteryPowerWatts) power.batteryPowerWatts = battery.batteryPowerWatts;
    if (!thermal.batteryCelsius) thermal.batteryCelsius = battery.temperatureCelsius;
}

}  // namespace

// A function-local static, so it is built once even with concurrent first calls; callers get a
// reference and must copy it before changing it, as the three-setting `sample` does.
const SystemKesraEngine::SampleOptions& SystemKesraEngine::SampleOptions::full() {
    static const SampleOptions options{
        .fullThermalSweep = true,
        .includeGPU = true,
        .includeSiliconClocks = true,
        .includeFans = true,
        .includePower = true,
        .includeBattery = true,
        .includeDisk = true,
        .includeNetwork = true,
        .includeProcessNetwork = false,
        .includeLatencyAndVPN = false,
        .pingEnabled = true,
        .pingTargetHost = std::string(defaultProbeTarget),
        .includeWiFiAndPeripherals = true,
        .includePowerAssertions = false,
        .includeBatteryCells = false,
        .includeTopProcesses = true,
        .processLimit = 8,
        .minProcessRefreshSeconds = 3.0,
        .pinnedSensorIDs = {},
        .displaysOverride = std::nullopt,
    };
    return options;
}

SystemKesraEngine::Clock SystemKesraEngine::Clock::system() {
    return Clock{
        .wall = [] { return std::chrono::system_clock::now(); },
        .monotonic = [] { return std::chrono::steady_clock::now(); },
        .pause = [](std::chrono::nanoseconds span) { std::this_thread::sleep_for(span); },
        .boot = SteadyClock::now,
    };
}

namespace {

SystemKesraEngine::Clock completed(SystemKesraEngine::Clock clock) {
    // If either wall or monotonic is missing, the whole system clock replaces it, dropping any
    // supplied pause or boot function.
    if (!clock.wall || !clock.monotonic) return SystemKesraEngine::Clock::system();
    // Only `pause` is filled here; an empty `boot` stays empty.
    if (!clock.pause) clock.pause = SystemKesraEngine::Clock::system().pause;
    return clock;
}

}  // namespace

// `readers_` is declared before the cached sources, so it is already moved in when they are built
// from its members; reordering the members would hand them moved-from callables.
SystemKesraEngine::SystemKesraEngine(HardwareProfile hardwareProfile, Readers readers, Clock clock)
    : hardwareProfile_(std::move(hardwareProfile)),
      readers_(std::move(readers)),
      clock_(completed(std::move(clock))),
      gpu_(readers_.gpu, GPUSnapshot::placeholder()),
      silicon_(readers_.silicon, SiliconClockPowerSnapshot::placeholder()),
      battery_(readers_.battery, BatterySnapshot::placeholder()),
      disk_(readers_.disk, DiskSnapshot::placeholder()),
      network_(readers_.network, NetworkSnapshot::placeholder()),
      wifi_(readers_.wifi, WiFiSignalSnapshot::placeholder()),
      peripherals_(readers_.peripherals),
      topProcesses_(readers_.topProcesses),
      processNetwork_(readers_.processNetwork),
      latency_(readers_.latency, NetworkLatencySnapshot::placeholder()),
      powerAssertions_(readers_.powerAssertions),
      batteryCells_(readers_.batteryCells, BatteryCellBalanceSnapshot::placeholder()),
      displays_(readers_.displays) {}

SystemKesraSnapshot SystemKesraEngine::sample(bool includeTopProcesses, std::int64_t processLimit,
                                              TemperatureUnit temperatureUnit, double minProcessRefreshSeconds) {
    SampleOptions options = SampleOptions::full();
    options.includeTopProcesses = includeTopProcesses;
    options.processLimit = processLimit;
    options.minProcessRefreshSeconds = minProcessRefreshSeconds;
    return sample(options, temperatureUnit);
}

TopProcessLists SystemKesraEngine::sampleProcesses(const SampleOptions& options, const SampleTime& now,
                                                   std::optional<MonotonicTime> previousPass) {
    // A negative limit is clamped to 0 before it reaches any reader.
    const std::int64_t limit = std::max<std::int64_t>(options.processLimit, 0);
    if (options.includeTopProcesses && readers_.topProcesses) {
        const auto lastScan = topProcesses_.lastRead();
        // On the first pass there is no pace, so the threshold is `staleProcessScan` alone.
        const auto pace = previousPass ? now.monotonic - *previousPass : MonotonicTime::duration{};
        // With passes every 2 s, a 20 s old scan exceeds max(12 s, 4 s) and is re-primed; with
        // passes every 10 s the threshold is 20 s, so the same scan is not strictly older and is
        // used normally.
        if (lastScan && now.monotonic - *lastScan > std::max<MonotonicTime::duration>(staleProcessScan, 2 * pace)) {
            // Rates over the gap would be an average of long ago: this scan only primes, and the
            // figures come from one a short pause later, as after a first sample.
            (void)readers_.topProcesses(limit, now);
            clock_.pause(primingPause);
            // A fresh reading is taken after the pause, so the measured scan is stamped with its
            // real time, not the pass's.
            const SampleTime measured{clock_.wall(), clock_.monotonic()};
            // A zero minimum interval is passed, with the scan switched on regardless of the
            // caller's refresh setting.
            return topProcesses_.sampleThrottled(true, measured.monotonic, 0.0, limit, measured);
        }
    }
    return topProcesses_.sampleThrottled(options.includeTopProcesses, now.monotonic, options.minProcessRefreshSeconds,
                                         limit, now);
}

SystemKesraSnapshot SystemKesraEngine::sample(const SampleOptions& options, TemperatureUnit temperatureUnit) {
    // Every source and the snapshot timestamp share this single reading.
    const SampleTime now{clock_.wall(), clock_.monotonic()};
    std::optional<MonotonicTime> previousPass;
    {
        std::lock_guard guard(passLock_);
        // Stores this pass's time and returns the previous one atomically; only this step holds
        // `passLock_`, so readers run unlocked.
        previousPass = std::exchange(previousPass_, now.monotonic);
    }
    const Readers& r = readers_;

    CPUSnapshot cpu = r.cpu ? r.cpu() : CPUSnapshot::placeholder();
    MemorySnapshot memory = r.memory ? r.memory(now) : MemorySnapshot::placeholder();
    GPUSnapshot gpu = gpu_.sample(options.includeGPU);
    // Metal memory is derived from the GPU and memory values of this same pass, so it must follow
    // them.
    MetalMemorySnapshot metalMemory = r.metalMemory ? r.metalMemory(gpu, memory) : MetalMemorySnapshot::placeholder();

    ThermalPowerSample thermalPower =
        r.thermalPower ? r.thermalPower(options.fullThermalSweep, options.includeFans, options.includePower,
                                        options.pinnedSensorIDs)
                       : ThermalPowerSample{ThermalSnapshot::placeholder(), PowerSnapshot::placeholder()};

    SiliconClockPowerSnapshot silicon =
        silicon_.sample(options.includeSiliconClocks && hardwareProfile_.isAppleSilicon, now);
    BatterySnapshot battery = battery_.sample(options.includeBattery);
    DiskSnapshot disk = disk_.sample(options.includeDisk, now);
    NetworkSnapshot network = network_.sample(options.includeNetwork, now);
    WiFiSignalSnapshot wifi = wifi_.sample(options.includeWiFiAndPeripherals, now);
    std::vector<PeripheralBatteryEntry> peripherals = peripherals_.sample(options.includeWiFiAndPeripherals, now);
    TopProcessLists processes = sampleProcesses(options, now, previousPass);
    // The per-process network reader throttles itself.
    std::vector<ProcessNetworkEntry> processNetwork =
        processNetwork_.sample(options.includeProcessNetwork, std::max(options.processLimit, processNetworkMinLimit),
                               std::max(options.minProcessRefreshSeconds, processNetworkMinRefreshSeconds));
    NetworkLatencySnapshot latency = latency_.sample(options.includeLatencyAndVPN, options.pingTargetHost,
                                                     options.pingEnabled, latencyRefreshSeconds);
    std::vector<PowerAssertionEntry> powerAssertions =
        powerAssertions_.sampleThrottled(options.includePowerAssertions, now.monotonic, powerAssertionsRefreshSeconds);
    // Battery cells through the SMC, only with a battery present.
    BatteryCellBalanceSnapshot batteryCells = batteryCells_.sampleThrottled(
        options.includeBatteryCells && battery.hasBattery, now.monotonic, batteryCellsRefreshSeconds);
    // Displays: an override wins and is kept; otherwise the reader is asked only while the
    // cached list is empty.
    std::vector<DisplayRefreshSnapshot> displays =
        options.displaysOverride
            ? displays_.replace(*options.displaysOverride)
            : displays_.sampleUnless([](const std::vector<DisplayRefreshSnapshot>& cached) { return !cached.empty(); });

    // Runs after thermal, silicon and battery are all read, and edits `thermalPower` in place
    // before it is moved into the snapshot.
    mergePower(thermalPower.power, thermalPower.thermal, silicon, battery);

    // The report starts as a placeholder because analysis needs the assembled snapshot.
    SystemKesraSnapshot snapshot{
        .timestamp = now.wall,
        .cpu = std::move(cpu),
        .memory = std::move(memory),
        .gpu = std::move(gpu),
        .metalMemory = std::move(metalMemory),
        .thermal = std::move(thermalPower.thermal),
        .power = std::move(thermalPower.power),
        .silicon = std::move(silicon),
        .battery = std::move(battery),
        .batteryCells = std::move(batteryCells),
        .disk = std::move(disk),
        .network = std::move(network),
        .networkLatency = std::move(latency),
        .wifi = std::move(wifi),
        .peripherals = std::move(peripherals),
        .powerAssertions = std::move(powerAssertions),
        .displays = std::move(displays),
        .topCPUProcesses = std::move(processes.topCPU),
        .topMemoryProcesses = std::move(processes.topMemory),
        .topDiskProcesses = std::move(processes.topDisk),
        .topEnergyProcesses = std::move(processes.topEnergy),
        .topNetworkProcesses = std::move(processNetwork),
        .healthReport = SystemHealthReport::placeholder(),
    };
    // Analysis reads the finished snapshot; the unit only changes the report's texts.
    snapshot.healthReport = SystemDiagnosticsEngine::analyze(snapshot, temperatureUnit);
    return snapshot;
}

}  // namespace vexo
