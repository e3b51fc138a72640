#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Models/ThermalPowerSample.hpp"
#include "VexoKesraCore/Models/TopProcessLists.hpp"
#include "VexoKesraCore/Services/CachedSource.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// Turns one call into one complete telemetry snapshot: asks every reader in a fixed order,
/// keeps the last value of every switchable or throttled source, merges the power figures and
/// attaches the health report.
///
/// Every reader is reached through `Readers`, one callable per source. A source whose callable
/// is empty has no reader on this machine (or none wired yet) and keeps its placeholder, exactly
/// like a source that is switched off. `sample` may run on several threads at once; no cache
/// lock is ever held while a reader runs.
class SystemKesraEngine {
public:
    /// Which sources one sample reads, and with which limits.
    struct SampleOptions {
        bool fullThermalSweep;
        bool includeGPU;
        bool includeSiliconClocks;
        bool includeFans;
        bool includePower;
        bool includeBattery;
        bool includeDisk;
        bool includeNetwork;
        bool includeProcessNetwork;
        bool includeLatencyAndVPN;
        bool pingEnabled;
        std::string pingTargetHost;
        bool includeWiFiAndPeripherals;
        bool includePowerAssertions;
        bool includeBatteryCells;
        bool includeTopProcesses;
        std::int64_t processLimit;
        double minProcessRefreshSeconds;
        std::vector<std::string> pinnedSensorIDs;
        std::optional<std::vector<DisplayRefreshSnapshot>> displaysOverride = std::nullopt;

        /// Everything a first sample of the application reads (built once, on first use).
        static const SampleOptions& full();

        bool operator==(const SampleOptions&) const = default;
    };

    using MonotonicTime = std::chrono::steady_clock::time_point;

    /// The one clock reading of a sampling pass: `wall` becomes the snapshot's timestamp,
    /// `monotonic` is what throttles and rate intervals measure with.
    struct SampleTime {
        Date wall;
        MonotonicTime monotonic;
    };

    /// Where the engine takes its time from; tests script the clocks.
    struct Clock {
        std::function<Date()> wall;
        std::function<MonotonicTime()> monotonic;
        /// Waits that long (the priming pause of a process scan); absent: the thread sleeps.
        std::function<void(std::chrono::nanoseconds)> pause{};
        /// The boot clock the uptime is read from (it counts the time asleep, unlike `monotonic`);
        /// absent: the steady clock.
        std::function<SteadyTime()> boot{};

        /// The system's wall clock, its monotonic clock and the steady clock; pauses sleep.
        static Clock system();
    };

    /// Process rates are differences to the previous process scan. A scan older than this, and
    /// than twice the time since the engine's previous pass (its own pace, however long the
    /// caller waits between passes), is no baseline: processes went unsampled for a while (a HUD
    /// hidden, the Studio closed) while passes went on, and rates over the whole gap would show
    /// what ran long ago. Such a pass starts over as a first sample does: a scan that primes,
    /// `primingPause`, then the scan whose figures are shown. Twice the longest process refresh
    /// the application asks for.
    static constexpr std::chrono::seconds staleProcessScan{12};
    /// The wait between a priming sample and the first one measured.
    static constexpr std::chrono::milliseconds primingPause{280};

    /// One callable per source. An empty callable means the source has no reader: its part of
    /// the snapshot stays the placeholder (or the cached value), as if it were switched off.
    struct Readers {
        std::function<CPUSnapshot()> cpu;
        std::function<MemorySnapshot(const SampleTime& now)> memory;
        std::function<GPUSnapshot()> gpu;
        std::function<MetalMemorySnapshot(const GPUSnapshot& gpu, const MemorySnapshot& memory)> metalMemory;
        std::function<ThermalPowerSample(bool fullSensorSweep, bool includeFans, bool includePower,
                                         const std::vector<std::string>& pinnedSensorIDs)>
            thermalPower;
        std::function<SiliconClockPowerSnapshot(const SampleTime& now)> silicon;
        std::function<BatterySnapshot()> battery;
        std::function<DiskSnapshot(const SampleTime& now)> disk;
        std::function<NetworkSnapshot(const SampleTime& now)> network;
        std::function<WiFiSignalSnapshot(const SampleTime& now)> wifi;
        std::function<std::vector<PeripheralBatteryEntry>(const SampleTime& now)> peripherals;
        std::function<TopProcessLists(std::int64_t limit, const SampleTime& now)> topProcesses;
        std::function<std::vector<ProcessNetworkEntry>(std::int64_t limit, double minRefreshSeconds)> processNetwork;
        std::function<NetworkLatencySnapshot(const std::string& targetHost, bool pingEnabled, double minRefreshSeconds)>
            latency;
        std::function<std::vector<PowerAssertionEntry>()> powerAssertions;
        std::function<BatteryCellBalanceSnapshot()> batteryCells;
        std::function<std::vector<DisplayRefreshSnapshot>()> displays;
    };

    /// An engine over the given readers (`SystemReaders::make` wires a machine's) and clock.
    SystemKesraEngine(HardwareProfile hardwareProfile, Readers readers, Clock clock);

    SystemKesraEngine(const SystemKesraEngine&) = delete;
    SystemKesraEngine& operator=(const SystemKesraEngine&) = delete;

    const HardwareProfile& hardwareProfile() const { return hardwareProfile_; }

    /// One sampling pass. `temperatureUnit` only affects the texts of the health report.
    SystemKesraSnapshot sample(const SampleOptions& options, TemperatureUnit temperatureUnit);

    /// A sample with the `full` options, except for the three process settings given here.
    SystemKesraSnapshot sample(bool includeTopProcesses, std::int64_t processLimit, TemperatureUnit temperatureUnit,
                               double minProcessRefreshSeconds);

private:
    /// The process lists of the pass at `now`, the previous pass having been at `previousPass`.
    TopProcessLists sampleProcesses(const SampleOptions& options, const SampleTime& now,
                                    std::optional<MonotonicTime> previousPass);

    const HardwareProfile hardwareProfile_;
    const Readers readers_;
    const Clock clock_;
    std::mutex passLock_;
    std::optional<MonotonicTime> previousPass_;

    // The sources whose last value is kept (switched off, throttled or read once).
    CachedSource<GPUSnapshot> gpu_;
    CachedSource<SiliconClockPowerSnapshot, const SampleTime&> silicon_;
    CachedSource<BatterySnapshot> battery_;
    CachedSource<DiskSnapshot, const SampleTime&> disk_;
    CachedSource<NetworkSnapshot, const SampleTime&> network_;
    CachedSource<WiFiSignalSnapshot, const SampleTime&> wifi_;
    CachedSource<std::vector<PeripheralBatteryEntry>, const SampleTime&> peripherals_;
    CachedSource<TopProcessLists, std::int64_t, const SampleTime&> topProcesses_;
    CachedSource<std::vector<ProcessNetworkEntry>, std::int64_t, double> processNetwork_;
    CachedSource<NetworkLatencySnapshot, const std::string&, bool, double> latency_;
    CachedSource<std::vector<PowerAssertionEntry>> powerAssertions_;
    CachedSource<BatteryCellBalanceSnapshot> batteryCells_;
    CachedSource<std::vector<DisplayRefreshSnapshot>> displays_;
};

}  // namespace vexo
