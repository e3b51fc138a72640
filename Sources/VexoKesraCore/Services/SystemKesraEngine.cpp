#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"

namespace vexo {

namespace {

constexpr double powerAssertionsRefreshSeconds = 4.0;
constexpr double batteryCellsRefreshSeconds = 5.0;
constexpr double latencyRefreshSeconds = 5.0;
constexpr std::int64_t processNetworkMinLimit = 6;
constexpr double processNetworkMinRefreshSeconds = 2.5;

/// Reads `reader` when the source is enabled and has a reader, and stores the value as the
/// cache; otherwise hands back a copy of the cache. The lock is never held while reading.
template <class T, class Reader, class... Args>
T readOrUseCache(std::mutex& lock, bool enabled, const Reader& reader, T& cache, Args&&... args) {
    if (enabled && reader) {
        T value = reader(std::forward<Args>(args)...);
        std::lock_guard guard(lock);
        cache = value;
        return value;
    }
    std::lock_guard guard(lock);
    return cache;
}

/// Whether a throttled source is due: never read yet, or read at least `minSeconds` ago.
bool isDue(const std::optional<SystemKesraEngine::MonotonicTime>& last, SystemKesraEngine::MonotonicTime now,
           double minSeconds) {
    if (!last) return true;
    return std::chrono::duration<double>(now - *last).count() >= minSeconds;
}

/// Fills the CPU and GPU power from the energy counters where they have them, the battery
/// power and temperature from the battery reader where the SMC has none.
void mergePower(PowerSnapshot& power, ThermalSnapshot& thermal, const SiliconClockPowerSnapshot& silicon,
                const BatterySnapshot& battery) {
    const std::optional<double> gpuWatts = silicon.gpuWatts ? silicon.gpuWatts : power.gpuWatts;
    std::optional<double> cpuWatts = silicon.cpuWatts ? silicon.cpuWatts : power.cpuWatts;
    if (!cpuWatts && power.socPackageWatts && gpuWatts && *power.socPackageWatts > *gpuWatts) {
        cpuWatts = *power.socPackageWatts - *gpuWatts;
    }
    power.gpuWatts = gpuWatts;
    power.cpuWatts = cpuWatts;
    if (!power.batteryPowerWatts) power.batteryPowerWatts = battery.batteryPowerWatts;
    if (!thermal.batteryCelsius) thermal.batteryCelsius = battery.temperatureCelsius;
}

}  // namespace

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
    };
}

SystemKesraEngine::SystemKesraEngine(HardwareProfile hardwareProfile, Readers readers, Clock clock)
    : hardwareProfile_(std::move(hardwareProfile)),
      readers_(std::move(readers)),
      clock_(clock.wall && clock.monotonic ? std::move(clock) : Clock::system()),
      cachedProcesses_(),
      cachedLatency_(NetworkLatencySnapshot::placeholder()),
      cachedBatteryCells_(BatteryCellBalanceSnapshot::placeholder()),
      cachedGPU_(GPUSnapshot::placeholder()),
      cachedSilicon_(SiliconClockPowerSnapshot::placeholder()),
      cachedBattery_(BatterySnapshot::placeholder()),
      cachedDisk_(DiskSnapshot::placeholder()),
      cachedNetwork_(NetworkSnapshot::placeholder()),
      cachedWiFi_(WiFiSignalSnapshot::placeholder()) {}

SystemKesraSnapshot SystemKesraEngine::sample(bool includeTopProcesses, std::int64_t processLimit,
                                              TemperatureUnit temperatureUnit, double minProcessRefreshSeconds) {
    SampleOptions options = SampleOptions::full();
    options.includeTopProcesses = includeTopProcesses;
    options.processLimit = processLimit;
    options.minProcessRefreshSeconds = minProcessRefreshSeconds;
    return sample(options, temperatureUnit);
}

SystemKesraSnapshot SystemKesraEngine::sample(const SampleOptions& options, TemperatureUnit temperatureUnit) {
    const SampleTime now{clock_.wall(), clock_.monotonic()};
    const Readers& r = readers_;

    CPUSnapshot cpu = r.cpu ? r.cpu() : CPUSnapshot::placeholder();
    MemorySnapshot memory = r.memory ? r.memory(now) : MemorySnapshot::placeholder();
    GPUSnapshot gpu = readOrUseCache(cacheLock_, options.includeGPU, r.gpu, cachedGPU_);
    MetalMemorySnapshot metalMemory = r.metalMemory ? r.metalMemory(gpu, memory) : MetalMemorySnapshot::placeholder();

    ThermalFanPowerReader::Sample thermalPower =
        r.thermalPower ? r.thermalPower(options.fullThermalSweep, options.includeFans, options.includePower,
                                        options.pinnedSensorIDs)
                       : ThermalFanPowerReader::Sample{ThermalSnapshot::placeholder(), PowerSnapshot::placeholder()};

    SiliconClockPowerSnapshot silicon = readOrUseCache(
        cacheLock_, options.includeSiliconClocks && hardwareProfile_.isAppleSilicon, r.silicon, cachedSilicon_, now);
    BatterySnapshot battery = readOrUseCache(cacheLock_, options.includeBattery, r.battery, cachedBattery_);
    DiskSnapshot disk = readOrUseCache(cacheLock_, options.includeDisk, r.disk, cachedDisk_, now);
    NetworkSnapshot network = readOrUseCache(cacheLock_, options.includeNetwork, r.network, cachedNetwork_, now);

    // Wi-Fi, then peripherals; both are stored together.
    WiFiSignalSnapshot wifi;
    std::vector<PeripheralBatteryEntry> peripherals;
    {
        std::optional<WiFiSignalSnapshot> freshWiFi;
        std::optional<std::vector<PeripheralBatteryEntry>> freshPeripherals;
        if (options.includeWiFiAndPeripherals) {
            if (r.wifi) freshWiFi = r.wifi(now);
            if (r.peripherals) freshPeripherals = r.peripherals(now);
        }
        std::lock_guard guard(cacheLock_);
        if (freshWiFi) cachedWiFi_ = *freshWiFi;
        if (freshPeripherals) cachedPeripherals_ = *freshPeripherals;
        wifi = cachedWiFi_;
        peripherals = cachedPeripherals_;
    }

    // Top processes, at most every `minProcessRefreshSeconds`.
    TopProcessSampler::SampleResult processes;
    {
        bool due = false;
        if (options.includeTopProcesses && r.topProcesses) {
            std::lock_guard guard(cacheLock_);
            due = isDue(lastProcessScan_, now.monotonic, options.minProcessRefreshSeconds);
        }
        if (due) {
            processes = r.topProcesses(std::max<std::int64_t>(options.processLimit, 0), now);
            std::lock_guard guard(cacheLock_);
            cachedProcesses_ = processes;
            lastProcessScan_ = now.monotonic;
        } else {
            std::lock_guard guard(cacheLock_);
            processes = cachedProcesses_;
        }
    }

    // The per-process network reader throttles itself.
    std::vector<ProcessNetworkEntry> processNetwork =
        readOrUseCache(cacheLock_, options.includeProcessNetwork, r.processNetwork, cachedProcessNetwork_,
                       std::max(options.processLimit, processNetworkMinLimit),
                       std::max(options.minProcessRefreshSeconds, processNetworkMinRefreshSeconds));

    NetworkLatencySnapshot latency = readOrUseCache(cacheLock_, options.includeLatencyAndVPN, r.latency, cachedLatency_,
                                                    options.pingTargetHost, options.pingEnabled, latencyRefreshSeconds);

    // Power assertions, at most every 4 s.
    std::vector<PowerAssertionEntry> powerAssertions;
    {
        bool due = false;
        if (options.includePowerAssertions && r.powerAssertions) {
            std::lock_guard guard(cacheLock_);
            due = isDue(lastPowerAssertionsScan_, now.monotonic, powerAssertionsRefreshSeconds);
        }
        if (due) {
            powerAssertions = r.powerAssertions();
            std::lock_guard guard(cacheLock_);
            cachedPowerAssertions_ = powerAssertions;
            lastPowerAssertionsScan_ = now.monotonic;
        } else {
            std::lock_guard guard(cacheLock_);
            powerAssertions = cachedPowerAssertions_;
        }
    }

    // Battery cells through the SMC, at most every 5 s and only with a battery present.
    BatteryCellBalanceSnapshot batteryCells;
    {
        bool due = false;
        if (options.includeBatteryCells && battery.hasBattery && r.batteryCells) {
            std::lock_guard guard(cacheLock_);
            due = isDue(lastBatteryCellScan_, now.monotonic, batteryCellsRefreshSeconds);
        }
        if (due) {
            batteryCells = r.batteryCells();
            std::lock_guard guard(cacheLock_);
            cachedBatteryCells_ = batteryCells;
            lastBatteryCellScan_ = now.monotonic;
        } else {
            std::lock_guard guard(cacheLock_);
            batteryCells = cachedBatteryCells_;
        }
    }

    // Displays: an override wins and is kept; otherwise the reader is asked only while the
    // cached list is empty.
    std::vector<DisplayRefreshSnapshot> displays;
    if (options.displaysOverride) {
        displays = *options.displaysOverride;
        std::lock_guard guard(cacheLock_);
        cachedDisplays_ = displays;
    } else {
        {
            std::lock_guard guard(cacheLock_);
            displays = cachedDisplays_;
        }
        if (displays.empty() && r.displays) {
            displays = r.displays();
            std::lock_guard guard(cacheLock_);
            cachedDisplays_ = displays;
        }
    }

    mergePower(thermalPower.power, thermalPower.thermal, silicon, battery);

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
    snapshot.healthReport = SystemDiagnosticsEngine::analyze(snapshot, temperatureUnit);
    return snapshot;
}

}  // namespace vexo
