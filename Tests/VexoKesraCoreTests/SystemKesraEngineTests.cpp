/*
 * Checks how SystemKesraEngine builds a SystemKesraSnapshot from injected readers and an injected
 * clock. EngineRig supplies every reader as a lambda that counts its calls and folds the count
 * into its answer, so a test can tell a fresh read from a kept one, and it records the arguments
 * each reader was given. Its clock holds a wall time and a monotonic time that tests move together
 * through advance; the engine's pause moves both as well, so a pause inside sample shows as
 * monotonic time that changed during the call. The cases cover the presets, placeholders and kept
 * values for sources that are off, throttling by monotonic time, the power and battery merges, the
 * health report, priming scans after processes were left out, and concurrent calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ProcessTable/FakeProcessTable.hpp"
#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Readers/TopProcessSampler.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {
namespace {

using Engine = SystemKesraEngine;
using Options = SystemKesraEngine::SampleOptions;
using namespace std::chrono_literals;

// Builds a fixed profile whose architecture string and isAppleSilicon flag follow the argument;
// the silicon-clock test depends on that difference.
HardwareProfile profile(bool appleSilicon) {
    return HardwareProfile{.modelName = "Test Machine",
                           .chipName = "Test CPU",
                           .architecture = appleSilicon ? "arm64" : "x86_64",
                           .totalCores = 8,
                           .performanceCores = 0,
                           .efficiencyCores = 0,
                           .totalMemoryBytes = 16'000'000'000,
                           .osVersionString = "Test OS 1",
                           .hostName = "host",
                           .isAppleSilicon = appleSilicon};
}

/// Every optional source switched off.
Options nothingOptional() {
    // Starts from a copy of the shared full preset and clears every switch, so only the sources
    // without a switch (CPU, memory, Metal, thermal and displays) are read.
    Options o = Options::full();
    o.includeGPU = o.includeSiliconClocks = o.includeFans = o.includePower = false;
    o.includeBattery = o.includeDisk = o.includeNetwork = o.includeProcessNetwork = false;
    o.includeLatencyAndVPN = o.includeWiFiAndPeripherals = o.includePowerAssertions = false;
    o.includeBatteryCells = o.includeTopProcesses = false;
    return o;
}

/// Every source switched on, the throttled ones included.
Options everything() {
    // The full preset leaves these four costly sources off, as the first test checks, so they are
    // switched on here on top of it.
    Options o = Options::full();
    o.includeProcessNetwork = o.includeLatencyAndVPN = o.includePowerAssertions = o.includeBatteryCells = true;
    return o;
}

TopProcessEntry entry(std::int32_t pid) {
    // The pid doubles as the marker of which scan produced a list, and the CPU figure is the pid
    // as a double; the other arguments are the same for every entry.
    return TopProcessEntry::make(pid, "proc" + std::to_string(pid), "", 1.0 * pid, 10'000'000, 1, 0, 0, 1.0);
}

/// Scripted readers and clocks. Every reader counts its calls and returns figures that change
/// with the count, so a cached value can be told from a fresh one.
struct EngineRig {
    // Start values only: tests move both clocks together through advance, or move the wall clock
    // alone to stand for a clock change.
    Date wall = dateFromUnixSeconds(1'750'000'000);
    Engine::MonotonicTime monotonic = Engine::MonotonicTime{} + 1000h;
    // Reads per reader name; because count returns the new total, the first read of a source
    // answers 1, the second 2, and an unread name looks up as 0.
    std::map<std::string, int> calls;
    // One SampleTime per pass, taken from the memory reader, so a test can compare it with the
    // snapshot's timestamp and the clock.
    std::vector<Engine::SampleTime> times;

    // What the readers were asked for.
    std::vector<std::int64_t> processLimits;
    std::vector<std::pair<std::int64_t, double>> processNetworkArgs;
    std::vector<std::tuple<std::string, bool, double>> latencyArgs;
    // Sweep, fans, power and pinned sensor IDs of each thermal read, in the reader's argument
    // order.
    std::vector<std::tuple<bool, bool, bool, std::vector<std::string>>> thermalArgs;

    // What some readers answer.
    BatterySnapshot battery = [] {
        BatterySnapshot b = BatterySnapshot::placeholder();
        b.hasBattery = true;
        b.chargePercent = 80;
        return b;
    }();
    // Returned as they stand by the thermal and silicon readers, which read them at call time;
    // tests set fields on them before sampling to script the merge inputs.
    PowerSnapshot power = PowerSnapshot::placeholder();
    ThermalSnapshot thermal = ThermalSnapshot::placeholder();
    SiliconClockPowerSnapshot silicon = SiliconClockPowerSnapshot::placeholder();
    // Successive answers of the displays reader, used front first; once used up the reader answers
    // an empty list.
    std::vector<std::vector<DisplayRefreshSnapshot>> displayAnswers;

    // operator[] inserts 0 for a new name, so the first count of a name returns 1.
    int count(const std::string& name) { return ++calls[name]; }

    Engine::Readers readers() {
        Engine::Readers r;
        r.cpu = [this] {
            CPUSnapshot c = CPUSnapshot::placeholder();
            c.userPercent = count("cpu");
            return c;
        };
        // Records the pass's SampleTime and answers 1000 bytes per read so far, e.g. 3000 on the
        // third pass.
        r.memory = [this](const Engine::SampleTime& now) {
            times.push_back(now);
            MemorySnapshot m = MemorySnapshot::placeholder();
            m.totalBytes = 1000 * count("memory");
            return m;
        };
        r.gpu = [this] {
            GPUSnapshot g = GPUSnapshot::placeholder();
            g.isAvailable = true;
            g.deviceUtilizationPercent = count("gpu");
            return g;
        };
        // Encodes the GPU utilization and memory total it was given into deviceName, so a test can
        // see which pass's GPU and memory Metal was computed from; to_string prints the double
        // utilization with six decimals, as in "1.000000/1000".
        r.metalMemory = [this](const GPUSnapshot& gpu, const MemorySnapshot& memory) {
            count("metal");
            MetalMemorySnapshot m = MetalMemorySnapshot::placeholder();
            m.deviceName = std::to_string(gpu.deviceUtilizationPercent) + "/" + std::to_string(memory.totalBytes);
            return m;
        };
        // Records the four arguments in the reader's order and answers the rig's current thermal
        // and power fields.
        r.thermalPower = [this](bool sweep, bool fans, bool withPower, const std::vector<std::string>& pinned) {
            count("thermal");
            thermalArgs.emplace_back(sweep, fans, withPower, pinned);
            return ThermalPowerSample{thermal, power};
        };
        r.silicon = [this](const Engine::SampleTime&) {
            count("silicon");
            return silicon;
        };
        r.battery = [this] {
            count("battery");
            return battery;
        };
        r.disk = [this](const Engine::SampleTime&) {
            DiskSnapshot d = DiskSnapshot::placeholder();
            d.readBytesPerSec = count("disk");
            return d;
        };
        r.network = [this](const Engine::SampleTime&) {
            NetworkSnapshot n = NetworkSnapshot::placeholder();
            n.downloadBytesPerSec = count("network");
            return n;
        };
        r.wifi = [this](const Engine::SampleTime&) {
            WiFiSignalSnapshot w = WiFiSignalSnapshot::placeholder();
            w.channel = count("wifi");
            return w;
        };
        r.peripherals = [this](const Engine::SampleTime&) {
            // The list's length is the call count, so a kept peripheral list and a fresh one
            // differ in size.
            return std::vector<PeripheralBatteryEntry>(static_cast<size_t>(count("peripherals")));
        };
        // Every pid comes from the scan count n: CPU n, memory n + 100, energy n + 200, disk
        // empty; topCPU[0].pid therefore tells how many scans ran.
        r.topProcesses = [this](std::int64_t limit, const Engine::SampleTime&) {
            processLimits.push_back(limit);
            const int n = count("processes");
            return TopProcessLists{
                .topCPU = {entry(n)}, .topMemory = {entry(n + 100)}, .topDisk = {}, .topEnergy = {entry(n + 200)}};
        };
        r.processNetwork = [this](std::int64_t limit, double minRefresh) {
            processNetworkArgs.emplace_back(limit, minRefresh);
            ProcessNetworkEntry e{};
            e.pid = count("processNetwork");
            return std::vector<ProcessNetworkEntry>{e};
        };
        // Echoes the host into targetHost so a test can see which host was probed.
        r.latency = [this](const std::string& host, bool ping, double minRefresh) {
            latencyArgs.emplace_back(host, ping, minRefresh);
            NetworkLatencySnapshot l = NetworkLatencySnapshot::placeholder();
            l.targetHost = host;
            l.latencyMs = count("latency");
            return l;
        };
        r.powerAssertions = [this] {
            PowerAssertionEntry a{};
            a.pid = count("powerAssertions");
            return std::vector<PowerAssertionEntry>{a};
        };
        r.batteryCells = [this] {
            BatteryCellBalanceSnapshot c = BatteryCellBalanceSnapshot::placeholder();
            c.deltaMillivolts = count("batteryCells");
            return c;
        };
        // Counted even when no answer is left, so each time the engine asks shows in calls.
        r.displays = [this] {
            count("displays");
            if (displayAnswers.empty()) return std::vector<DisplayRefreshSnapshot>{};
            auto answer = displayAnswers.front();
            displayAnswers.erase(displayAnswers.begin());
            return answer;
        };
        return r;
    }

    /// The clocks' pauses, each moving both clocks on.
    std::vector<std::chrono::nanoseconds> pauses;

    // The pause records each span and advances both clocks by it, so a pause taken inside sample
    // is visible to the caller as monotonic time that moved during the call.
    Engine::Clock clock() {
        return Engine::Clock{.wall = [this] { return wall; },
                             .monotonic = [this] { return monotonic; },
                             .pause =
                                 [this](std::chrono::nanoseconds span) {
                                     pauses.push_back(span);
                                     advance(span);
                                 }};
    }

    // The engine's readers and clock capture this rig by pointer, so the rig must outlive the
    // engine.
    std::unique_ptr<Engine> engine(bool appleSilicon = true) {
        return std::make_unique<Engine>(profile(appleSilicon), readers(), clock());
    }

    // The double seconds are cast to nanoseconds once and that same step moves both clocks;
    // advance(10ms) moves monotonic time by 10'000'000 ns.
    void advance(std::chrono::duration<double> seconds) {
        const auto step = std::chrono::duration_cast<std::chrono::nanoseconds>(seconds);
        monotonic += step;
        wall += std::chrono::duration_cast<Date::duration>(step);
    }
};

DisplayRefreshSnapshot display(const std::string& name) {
    DisplayRefreshSnapshot d{};
    d.id = name;
    d.displayName = name;
    d.maxRefreshHz = 120;
    return d;
}

/// The snapshot's fields that come from caches, compared with the placeholders.
void expectCachedPartsArePlaceholders(const SystemKesraSnapshot& s) {
    // The placeholder takes the snapshot's own timestamp so only the source fields are compared;
    // the list fields are checked as empty instead.
    const SystemKesraSnapshot p = SystemKesraSnapshot::placeholder(s.timestamp);
    EXPECT_EQ(s.gpu, p.gpu);
    EXPECT_EQ(s.silicon, p.silicon);
    EXPECT_EQ(s.battery, p.battery);
    EXPECT_EQ(s.batteryCells, p.batteryCells);
    EXPECT_EQ(s.disk, p.disk);
    EXPECT_EQ(s.network, p.network);
    EXPECT_EQ(s.networkLatency, p.networkLatency);
    EXPECT_EQ(s.wifi, p.wifi);
    EXPECT_TRUE(s.peripherals.empty());
    EXPECT_TRUE(s.powerAssertions.empty());
    EXPECT_TRUE(s.displays.empty());
    EXPECT_TRUE(s.topCPUProcesses.empty());
    EXPECT_TRUE(s.topMemoryProcesses.empty());
    EXPECT_TRUE(s.topDiskProcesses.empty());
    EXPECT_TRUE(s.topEnergyProcesses.empty());
    EXPECT_TRUE(s.topNetworkProcesses.empty());
}

// Besides the switches, the preset names the default probe target, a process limit of 8, a 3 s
// process refresh, no pinned sensors and no display override, and it is one shared object returned
// by reference.
TEST(SystemKesraEngine, FullPresetReadsEverySourceButTheCostlyOnes) {
    const Options& full = Options::full();
    EXPECT_TRUE(full.fullThermalSweep && full.includeGPU && full.includeSiliconClocks && full.includeFans &&
                full.includePower && full.includeBattery && full.includeDisk && full.includeNetwork &&
                full.pingEnabled && full.includeWiFiAndPeripherals && full.includeTopProcesses);
    EXPECT_FALSE(full.includeProcessNetwork || full.includeLatencyAndVPN || full.includePowerAssertions ||
                 full.includeBatteryCells);
    EXPECT_EQ(full.pingTargetHost, defaultProbeTarget);
    EXPECT_EQ(full.processLimit, 8);
    EXPECT_EQ(full.minProcessRefreshSeconds, 3.0);
    EXPECT_TRUE(full.pinnedSensorIDs.empty());
    EXPECT_FALSE(full.displaysOverride.has_value());
    EXPECT_EQ(&Options::full(), &full);
}

TEST(SystemKesraEngine, SourcesWithoutAReaderKeepTheirPlaceholders) {
    EngineRig rig;
    // Readers{} leaves every reader unset: with everything switched on, the snapshot must still
    // equal the placeholder at the wall time plus the report the diagnostics derive from it, which
    // is the single system-optimal insight.
    Engine engine(profile(true), Engine::Readers{}, rig.clock());
    const SystemKesraSnapshot s = engine.sample(everything(), TemperatureUnit::celsius);

    SystemKesraSnapshot expected = SystemKesraSnapshot::placeholder(rig.wall);
    expected.healthReport = SystemDiagnosticsEngine::analyze(expected, TemperatureUnit::celsius);
    EXPECT_EQ(s, expected);
    ASSERT_EQ(s.healthReport.insights.size(), 1u);
    EXPECT_EQ(s.healthReport.insights[0].id, "system-optimal");
}

TEST(SystemKesraEngine, SourcesSwitchedOffFromTheStartKeepTheirPlaceholders) {
    EngineRig rig;
    auto engine = rig.engine();
    // Three passes 10 s apart; the counters go 1, 2, 3, so each value checked below is a fresh
    // read, not a kept one.
    for (int i = 0; i < 3; ++i) {
        const SystemKesraSnapshot s = engine->sample(nothingOptional(), TemperatureUnit::celsius);
        expectCachedPartsArePlaceholders(s);
        // CPU, memory, Metal and thermal have no switch: they are read every time.
        EXPECT_EQ(s.cpu.userPercent, i + 1);
        EXPECT_EQ(s.memory.totalBytes, 1000 * (i + 1));
        // With the GPU off, Metal gets the GPU placeholder, whose utilization prints as 0.000000.
        EXPECT_EQ(s.metalMemory.deviceName, "0.000000/" + std::to_string(1000 * (i + 1)));
        rig.advance(10s);
    }
    for (const char* source : {"gpu", "silicon", "battery", "disk", "network", "wifi", "peripherals", "processes",
                               "processNetwork", "latency", "powerAssertions", "batteryCells"}) {
        EXPECT_EQ(rig.calls[source], 0) << source;
    }
    EXPECT_EQ(rig.calls["thermal"], 3);
    EXPECT_EQ(rig.calls["displays"], 3);  // asked on every call while it has nothing
}

// All switches on for one pass, then all off 60 s later: every switched source keeps what the
// first pass read and the GPU reader runs only once, while the timestamp still follows the wall
// clock.
TEST(SystemKesraEngine, SourcesSwitchedOffLaterKeepTheirLastValues) {
    EngineRig rig;
    auto engine = rig.engine();
    const SystemKesraSnapshot first = engine->sample(everything(), TemperatureUnit::celsius);
    rig.advance(60s);
    const SystemKesraSnapshot later = engine->sample(nothingOptional(), TemperatureUnit::celsius);

    EXPECT_EQ(later.gpu, first.gpu);
    EXPECT_EQ(later.silicon, first.silicon);
    EXPECT_EQ(later.battery, first.battery);
    EXPECT_EQ(later.batteryCells, first.batteryCells);
    EXPECT_EQ(later.disk, first.disk);
    EXPECT_EQ(later.network, first.network);
    EXPECT_EQ(later.networkLatency, first.networkLatency);
    EXPECT_EQ(later.wifi, first.wifi);
    EXPECT_EQ(later.peripherals, first.peripherals);
    EXPECT_EQ(later.powerAssertions, first.powerAssertions);
    EXPECT_EQ(later.topCPUProcesses, first.topCPUProcesses);
    EXPECT_EQ(later.topMemoryProcesses, first.topMemoryProcesses);
    EXPECT_EQ(later.topEnergyProcesses, first.topEnergyProcesses);
    EXPECT_EQ(later.topNetworkProcesses, first.topNetworkProcesses);
    // The first pass must have produced process lists, or equal empty lists would prove nothing.
    EXPECT_FALSE(first.topCPUProcesses.empty());
    EXPECT_EQ(first.gpu.deviceUtilizationPercent, 1);
    EXPECT_EQ(rig.calls["gpu"], 1);
    EXPECT_EQ(later.timestamp, rig.wall);
}

// Each case names a throttled reader, its interval in seconds, how to switch it on and which
// snapshot field shows its read count. For processes at 3 s: the read at 0 gives 1; at 2.99 s the
// list is kept; at 3.00 s it is due, so reaching the interval exactly is enough; the wall clock
// jump changes nothing; 3 s later the third read gives 3.
TEST(SystemKesraEngine, ThrottledSourcesAreReadOnceThenAgainWhenDue) {
    struct Case {
        const char* source;
        double interval;
        std::function<void(Options&)> enable;
        std::function<int(const SystemKesraSnapshot&)> marker;
    };
    const std::vector<Case> cases{
        {"processes", 3.0, [](Options& o) { o.includeTopProcesses = true; },
         [](const SystemKesraSnapshot& s) { return s.topCPUProcesses.at(0).pid; }},
        {"processes", 7.5,
         [](Options& o) {
             o.includeTopProcesses = true;
             o.minProcessRefreshSeconds = 7.5;
         },
         [](const SystemKesraSnapshot& s) { return s.topCPUProcesses.at(0).pid; }},
        {"powerAssertions", 4.0, [](Options& o) { o.includePowerAssertions = true; },
         [](const SystemKesraSnapshot& s) { return s.powerAssertions.at(0).pid; }},
        {"batteryCells", 5.0,
         [](Options& o) {
             // Cell balance is read only with a battery present, so the case switches the battery
             // reader on as well.
             o.includeBattery = true;
             o.includeBatteryCells = true;
         },
         [](const SystemKesraSnapshot& s) { return static_cast<int>(s.batteryCells.deltaMillivolts); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " every " + std::to_string(c.interval));
        EngineRig rig;
        auto engine = rig.engine();
        Options options = nothingOptional();
        c.enable(options);

        EXPECT_EQ(c.marker(engine->sample(options, TemperatureUnit::celsius)), 1);
        // For a 3 s interval this is 2.99 s after the first read.
        rig.advance(std::chrono::duration<double>(c.interval - 0.01));
        EXPECT_EQ(c.marker(engine->sample(options, TemperatureUnit::celsius)), 1);
        // The extra 10 ms makes the elapsed monotonic time exactly the interval.
        rig.advance(10ms);
        EXPECT_EQ(c.marker(engine->sample(options, TemperatureUnit::celsius)), 2);
        // The wall clock jumping (a clock change) moves nothing: only monotonic time counts.
        rig.wall += 24h;
        EXPECT_EQ(c.marker(engine->sample(options, TemperatureUnit::celsius)), 2);
        // The wall clock now stands about a day behind where it started, yet the next read is due
        // because monotonic time moved by the full interval.
        rig.wall -= 48h;
        rig.advance(std::chrono::duration<double>(c.interval));
        EXPECT_EQ(c.marker(engine->sample(options, TemperatureUnit::celsius)), 3);
        // Three reads: the first, the one when due, and the one after the interval with the wall
        // clock moved back.
        EXPECT_EQ(rig.calls[c.source], 3);
    }
}

// A pass with power assertions off must not count as a read of them; had it moved the scan time to
// 10 s, the enabled pass right after would not be due.
TEST(SystemKesraEngine, SwitchedOffThrottledSourcesDoNotMoveTheirScanTime) {
    EngineRig rig;
    auto engine = rig.engine();
    Options on = nothingOptional();
    on.includePowerAssertions = true;
    engine->sample(on, TemperatureUnit::celsius);
    rig.advance(10s);
    engine->sample(nothingOptional(), TemperatureUnit::celsius);
    // Off in between: the next enabled call is due, since the last read was 10 s ago.
    EXPECT_EQ(engine->sample(on, TemperatureUnit::celsius).powerAssertions.at(0).pid, 2);
}

// Cell balance is read only when the battery snapshot in use reports a battery; in the third case
// the battery reader never runs, so the snapshot in use is the placeholder.
TEST(SystemKesraEngine, BatteryCellsAreReadOnlyWithABattery) {
    struct Case {
        const char* name;
        bool includeBattery;
        bool hasBattery;
        int expectedReads;
    };
    const std::vector<Case> cases{
        {"battery present", true, true, 1},
        {"no battery", true, false, 0},
        {"battery never read: the placeholder has none", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig.battery.hasBattery = c.hasBattery;
        auto engine = rig.engine();
        Options options = nothingOptional();
        options.includeBattery = c.includeBattery;
        options.includeBatteryCells = true;
        const SystemKesraSnapshot s = engine->sample(options, TemperatureUnit::celsius);
        EXPECT_EQ(rig.calls["batteryCells"], c.expectedReads);
        if (c.expectedReads == 0) {
            EXPECT_EQ(s.batteryCells, BatteryCellBalanceSnapshot::placeholder());
            EXPECT_EQ(s.batteryCells.chargeControlCapability, ChargeControlCapability::coachOnly);
        }
        if (!c.includeBattery) {
            EXPECT_EQ(s.battery, BatterySnapshot::placeholder());
        }
    }
}

TEST(SystemKesraEngine, ProcessSettingsReachTheProcessReaders) {
    struct Case {
        std::int64_t processLimit;
        double minRefresh;
        std::int64_t samplerLimit;
        std::int64_t networkLimit;
        double networkRefresh;
    };
    const std::vector<Case> cases{
        {3, 1.0, 3, 6, 2.5},
        {10, 5.0, 10, 10, 5.0},
        {0, 2.5, 0, 6, 2.5},
        {-4, 0.0, 0, 6, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processLimit);
        EngineRig rig;
        auto engine = rig.engine();
        Options options = nothingOptional();
        options.includeTopProcesses = options.includeProcessNetwork = true;
        options.processLimit = c.processLimit;
        options.minProcessRefreshSeconds = c.minRefresh;
        engine->sample(options, TemperatureUnit::celsius);
        EXPECT_EQ(rig.processLimits, std::vector<std::int64_t>{c.samplerLimit});
        ASSERT_EQ(rig.processNetworkArgs.size(), 1u);
        EXPECT_EQ(rig.processNetworkArgs[0].first, c.networkLimit);
        EXPECT_EQ(rig.processNetworkArgs[0].second, c.networkRefresh);
    }
}

// Sweep off, fans on, power off and two pinned IDs make each thermal argument distinguishable in
// the recorded tuple; ping off with a loopback host does the same for the latency reader, whose
// third argument arrives as 5.0.
TEST(SystemKesraEngine, ReadersGetTheOptionsTheyDependOn) {
    EngineRig rig;
    auto engine = rig.engine();
    Options options = everything();
    options.fullThermalSweep = false;
    options.includeFans = true;
    options.includePower = false;
    options.pinnedSensorIDs = {"smc:Tp09", "hid:PMU tdie1"};
    options.pingTargetHost = "127.0.0.1";
    options.pingEnabled = false;
    const SystemKesraSnapshot s = engine->sample(options, TemperatureUnit::celsius);

    ASSERT_EQ(rig.thermalArgs.size(), 1u);
    EXPECT_EQ(rig.thermalArgs[0], std::make_tuple(false, true, false, options.pinnedSensorIDs));
    ASSERT_EQ(rig.latencyArgs.size(), 1u);
    EXPECT_EQ(rig.latencyArgs[0], std::make_tuple(std::string("127.0.0.1"), false, 5.0));
    EXPECT_EQ(s.networkLatency.targetHost, "127.0.0.1");

    // One clock reading per pass: the readers see the snapshot's own moment.
    ASSERT_EQ(rig.times.size(), 1u);
    EXPECT_EQ(rig.times[0].wall, s.timestamp);
    // The monotonic time handed to the reader equals the clock's current value, so no pause
    // happened in this pass.
    EXPECT_EQ(rig.times[0].monotonic, rig.monotonic);
    // Metal is computed from this pass's GPU and memory.
    EXPECT_EQ(s.metalMemory.deviceName, "1.000000/1000");
}

// The full preset switches silicon clocks on, yet the reader is called and its answer used only
// when the profile says Apple Silicon; otherwise the field stays the placeholder.
TEST(SystemKesraEngine, SiliconClocksOnlyOnAppleSilicon) {
    for (bool appleSilicon : {false, true}) {
        SCOPED_TRACE(appleSilicon);
        EngineRig rig;
        rig.silicon.isAvailable = true;
        rig.silicon.pCoreMHz = 3200.0;
        auto engine = rig.engine(appleSilicon);
        const SystemKesraSnapshot s = engine->sample(Options::full(), TemperatureUnit::celsius);
        EXPECT_EQ(rig.calls["silicon"], appleSilicon ? 1 : 0);
        EXPECT_EQ(s.silicon, appleSilicon ? rig.silicon : SiliconClockPowerSnapshot::placeholder());
    }
}

TEST(SystemKesraEngine, DisplaysOverrideOrAskTheReaderWhileEmpty) {
    EngineRig rig;
    // The first answer is empty, so the reader is asked again; the second is held and the third is
    // never reached, giving two calls.
    rig.displayAnswers = {{}, {display("Built-in Display")}, {display("never asked")}};
    auto engine = rig.engine();
    Options options = nothingOptional();

    EXPECT_TRUE(engine->sample(options, TemperatureUnit::celsius).displays.empty());
    EXPECT_EQ(engine->sample(options, TemperatureUnit::celsius).displays,
              std::vector<DisplayRefreshSnapshot>{display("Built-in Display")});
    EXPECT_EQ(engine->sample(options, TemperatureUnit::celsius).displays,
              std::vector<DisplayRefreshSnapshot>{display("Built-in Display")});
    EXPECT_EQ(rig.calls["displays"], 2);

    // An override is used and kept, even an empty one; the reader is then asked again.
    options.displaysOverride = std::vector<DisplayRefreshSnapshot>{display("Screen A"), display("Screen B")};
    EXPECT_EQ(engine->sample(options, TemperatureUnit::celsius).displays.size(), 2u);
    options.displaysOverride = std::vector<DisplayRefreshSnapshot>{};
    EXPECT_TRUE(engine->sample(options, TemperatureUnit::celsius).displays.empty());
    EXPECT_EQ(rig.calls["displays"], 2);
    options.displaysOverride.reset();
    rig.displayAnswers = {{display("Screen C")}};
    // With the override cleared, the reader is asked again even though a display list was held
    // before the override, and its new answer is used.
    EXPECT_EQ(engine->sample(options, TemperatureUnit::celsius).displays,
              std::vector<DisplayRefreshSnapshot>{display("Screen C")});
    EXPECT_EQ(rig.calls["displays"], 3);
}

// Each case gives silicon CPU and GPU watts, reader CPU, GPU and package watts, and the merged CPU
// and GPU expected. Silicon values win over the reader's; with no CPU figure from either, CPU is
// package minus GPU, e.g. 10 - 3 = 7, taking the silicon GPU when the reader has none; CPU stays
// empty when the GPU equals or exceeds the package or either is missing. Package, system total and
// DC-in pass through unchanged.
TEST(SystemKesraEngine, PowerMerge) {
    using W = std::optional<double>;
    const W none = std::nullopt;
    struct Case {
        const char* name;
        W siliconCPU, siliconGPU, readerCPU, readerGPU, readerSoC;
        W cpu, gpu;
    };
    const std::vector<Case> cases{
        {"silicon wins", 6.0, 4.0, 3.0, 2.0, 10.0, 6.0, 4.0},
        {"reader when silicon has none", none, none, 3.0, 2.0, 10.0, 3.0, 2.0},
        {"package minus GPU", none, none, none, 3.0, 10.0, 7.0, 3.0},
        {"package minus silicon GPU", none, 3.0, none, none, 10.0, 7.0, 3.0},
        {"GPU equal to package", none, none, none, 10.0, 10.0, none, 10.0},
        {"GPU above package", none, none, none, 12.0, 10.0, none, 12.0},
        {"no package", none, none, none, 3.0, none, none, 3.0},
        {"no GPU", none, none, none, none, 10.0, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig.silicon.cpuWatts = c.siliconCPU;
        rig.silicon.gpuWatts = c.siliconGPU;
        rig.power.cpuWatts = c.readerCPU;
        rig.power.gpuWatts = c.readerGPU;
        rig.power.socPackageWatts = c.readerSoC;
        rig.power.systemTotalWatts = 21.0;
        rig.power.dcInWatts = 30.0;
        auto engine = rig.engine();
        const SystemKesraSnapshot s = engine->sample(Options::full(), TemperatureUnit::celsius);
        EXPECT_EQ(s.power.cpuWatts, c.cpu);
        EXPECT_EQ(s.power.gpuWatts, c.gpu);
        EXPECT_EQ(s.power.socPackageWatts, c.readerSoC);
        EXPECT_EQ(s.power.systemTotalWatts, 21.0);
        EXPECT_EQ(s.power.dcInWatts, 30.0);
        EXPECT_EQ(s.silicon, rig.silicon);  // the merge leaves the silicon part as read
    }
}

// Battery power and temperature missing from the power and thermal answers are filled from the
// battery snapshot, -12.5 W and 31.5 °C here; the second pass shows that the reader's own figures
// take precedence.
TEST(SystemKesraEngine, BatteryFiguresFillTheGapsOfTheSMC) {
    EngineRig rig;
    rig.battery.batteryPowerWatts = -12.5;
    rig.battery.temperatureCelsius = 31.5;
    auto engine = rig.engine();
    SystemKesraSnapshot s = engine->sample(Options::full(), TemperatureUnit::celsius);
    EXPECT_EQ(s.power.batteryPowerWatts, -12.5);
    EXPECT_EQ(s.thermal.batteryCelsius, 31.5);

    // The reader's own figures win; a cached battery still fills the gaps.
    rig.power.batteryPowerWatts = -5.0;
    rig.thermal.batteryCelsius = 30.0;
    s = engine->sample(Options::full(), TemperatureUnit::celsius);
    EXPECT_EQ(s.power.batteryPowerWatts, -5.0);
    EXPECT_EQ(s.thermal.batteryCelsius, 30.0);

    rig.power.batteryPowerWatts.reset();
    rig.thermal.batteryCelsius.reset();
    Options batteryOff = Options::full();
    batteryOff.includeBattery = false;
    // With the battery switched off, the battery kept from the earlier passes fills the gaps
    // again, and the reader count stays at 2.
    s = engine->sample(batteryOff, TemperatureUnit::celsius);
    EXPECT_EQ(s.power.batteryPowerWatts, -12.5);
    EXPECT_EQ(s.thermal.batteryCelsius, 31.5);
    EXPECT_EQ(rig.calls["battery"], 2);
}

// The expected report is recomputed by running the diagnostics on the same snapshot with its
// report reset to the placeholder, in Fahrenheit: a 92 °C average is 92 × 9/5 + 32 = 197.6 °F,
// shown as 198°F.
TEST(SystemKesraEngine, HealthReportComesFromTheDiagnosticsInTheGivenUnit) {
    EngineRig rig;
    rig.thermal.cpuAverageCelsius = 92.0;
    auto engine = rig.engine();
    const SystemKesraSnapshot s = engine->sample(Options::full(), TemperatureUnit::fahrenheit);

    SystemKesraSnapshot interim = s;
    interim.healthReport = SystemHealthReport::placeholder();
    EXPECT_EQ(s.healthReport, SystemDiagnosticsEngine::analyze(interim, TemperatureUnit::fahrenheit));
    ASSERT_FALSE(s.healthReport.insights.empty());
    EXPECT_EQ(s.healthReport.insights[0].titleEN, "Thermal Throttling Risk (198°F)");
    // The culprit is this pass's top CPU process.
    EXPECT_EQ(s.healthReport.insights[0].culpritPID, 1);
}

// The short form takes a processes switch, a limit, the unit and a refresh in seconds over the
// full preset. 9 s after the first pass the 10 s refresh keeps the process scan from running
// again, while the unthrottled GPU reads twice and the costly sources stay off.
TEST(SystemKesraEngine, ShortFormIsFullWithTheProcessSettings) {
    EngineRig rig;
    auto engine = rig.engine();
    engine->sample(true, 3, TemperatureUnit::celsius, 10.0);
    rig.advance(9s);
    engine->sample(true, 3, TemperatureUnit::celsius, 10.0);
    EXPECT_EQ(rig.processLimits, std::vector<std::int64_t>{3});
    EXPECT_EQ(rig.calls["gpu"], 2);
    EXPECT_EQ(rig.calls["powerAssertions"], 0);
    EXPECT_EQ(rig.calls["latency"], 0);

    // With processes off, the lists of the one earlier scan are kept and the 0.0 refresh has no
    // effect.
    const SystemKesraSnapshot s = engine->sample(false, 3, TemperatureUnit::celsius, 0.0);
    EXPECT_EQ(rig.calls["processes"], 1);
    EXPECT_EQ(s.topCPUProcesses.at(0).pid, 1);
}

// Each case runs a first pass with processes, then timed passes; the loop predicts the scan count
// and checks which scan the shown list came from. A run of passes without processes lasting 40 s,
// or 30 s twice, makes the next process pass pause and scan twice, priming first; 6 s off does
// not, nor does a 60 s gap with no pass at all.
TEST(SystemKesraEngine, ProcessesStartOverOnlyAfterPassesWentOnWithoutThem) {
    // A pass: how long after the previous one it comes, and whether it takes processes.
    struct Pass {
        double after;
        bool processes;
    };
    const auto every = [](double interval, double span, bool processes) {
        std::vector<Pass> passes;
        // every(10, 120, true) yields 12 passes, each 10 s after the one before; at <= span keeps
        // the last step, so every(3, 39, false) gives 13.
        for (double at = interval; at <= span; at += interval) passes.push_back({interval, processes});
        return passes;
    };
    const auto join = [](std::vector<Pass> a, const std::vector<Pass>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        double refresh;
        std::vector<Pass> passes;
        int primed;  // scans that only primed
    };
    const std::vector<Case> cases{
        {"a HUD listing processes, every 2 s", 6, every(2, 120, true), 0},
        {"the Studio at a 10 s interval", 3, every(10, 120, true), 0},
        {"the tool watching every 60 s", 0, every(60, 300, true), 0},
        {"processes left out for 40 s", 6, join(every(3, 39, false), {{3, true}, {2, true}, {2, true}}), 1},
        {"processes left out for 6 s", 6, join(every(3, 6, false), {{3, true}}), 0},
        {"no pass at all for 60 s (telemetry paused)", 6, {{60, true}}, 0},
        {"left out twice", 6,
         join(join(every(3, 30, false), every(2, 10, true)), join(every(3, 30, false), {{3, true}})), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        auto engine = rig.engine();
        Options options = nothingOptional();
        options.minProcessRefreshSeconds = c.refresh;
        options.includeTopProcesses = true;
        engine->sample(options, TemperatureUnit::celsius);
        int expectedReads = 1;
        // Monotonic time of the last scan the model expects the engine to have made.
        std::optional<Engine::MonotonicTime> lastRead = rig.monotonic;
        for (const Pass& pass : c.passes) {
            rig.advance(std::chrono::duration<double>(pass.after));
            options.includeTopProcesses = pass.processes;
            // Read before sampling so a priming pause inside the call shows as a changed clock.
            const auto before = rig.monotonic;
            const SystemKesraSnapshot s = engine->sample(options, TemperatureUnit::celsius);
            if (!pass.processes) continue;
            // A pause in the call means a priming scan and then the scan shown, two reads;
            // otherwise one read when the refresh has elapsed since the last, e.g. passes every 2
            // s at refresh 6 scan at 6, 12 and 18 s, and refresh 0 scans every pass.
            if (rig.monotonic != before || rig.monotonic - *lastRead >= std::chrono::duration<double>(c.refresh)) {
                expectedReads += rig.monotonic != before ? 2 : 1;
                lastRead = rig.monotonic;
            }
            // The lists shown come from the last scan, never from the one that primed.
            EXPECT_EQ(s.topCPUProcesses.at(0).pid, expectedReads);
        }
        // One pause per priming, each exactly Engine::primingPause long.
        EXPECT_EQ(rig.pauses,
                  std::vector<std::chrono::nanoseconds>(static_cast<std::size_t>(c.primed), Engine::primingPause));
        EXPECT_EQ(rig.calls["processes"], expectedReads);
    }
}

TEST(SystemKesraEngine, AfterAGapAProcessFigureIsMeasuredOverAFreshShortInterval) {
    // One process busy on a whole core throughout, one that was as busy and stopped 30 s before
    // processes are shown again; both large enough to be listed whatever their load.
    auto table = std::make_shared<platform::FakeProcessTable>();
    // Each process gets task info and a path; its CPU time grows only through run below.
    for (const std::int32_t pid : {10, 20}) {
        table->processes[pid].task = platform::ProcessTable::TaskInfo{.residentBytes = 100'000'000, .threadCount = 1};
        table->processes[pid].path = "/usr/bin/p" + std::to_string(pid);
    }
    auto sampler = std::make_shared<TopProcessSampler>(table);
    EngineRig rig;
    bool stopped = false;
    // Time goes by with the busy processes' CPU time.
    const auto run = [&](std::chrono::nanoseconds span) {
        rig.advance(span);
        // Adding the span in nanoseconds as user time is one full core for the span, which the
        // sampler reports as 100.
        table->processes[10].task->totalUserTime += static_cast<std::uint64_t>(span.count());
        if (!stopped) table->processes[20].task->totalUserTime += static_cast<std::uint64_t>(span.count());
    };
    Engine::Readers readers;
    readers.topProcesses = [sampler](std::int64_t limit, const Engine::SampleTime& now) {
        return sampler->sample(limit, now.monotonic);
    };
    // The pause runs the processes too, so the priming interval holds CPU time for the sampler to
    // measure.
    Engine engine(profile(false), std::move(readers),
                  Engine::Clock{.wall = [&] { return rig.wall; },
                                .monotonic = [&] { return rig.monotonic; },
                                .pause =
                                    [&](std::chrono::nanoseconds span) {
                                        rig.pauses.push_back(span);
                                        run(span);
                                    }});
    // Returns -1 for a pid not listed, which no expectation here accepts.
    const auto cpuOf = [](const SystemKesraSnapshot& s, std::int32_t pid) {
        for (const auto& entry : s.topCPUProcesses) {
            if (entry.pid == pid) return entry.cpuPercent;
        }
        return -1.0;
    };
    Options shown = nothingOptional();
    shown.includeTopProcesses = true;
    shown.minProcessRefreshSeconds = 6;
    Options hidden = nothingOptional();

    // Shown for a while: both busy.
    SystemKesraSnapshot s = engine.sample(shown, TemperatureUnit::celsius);
    // Five passes 2 s apart at a 6 s refresh, so the listed figures come from a measured interval.
    for (int pass = 0; pass < 5; ++pass) {
        run(2s);
        s = engine.sample(shown, TemperatureUnit::celsius);
    }
    EXPECT_NEAR(cpuOf(s, 20), 100, 0.01);
    // Hidden for 40 s, one stopping 10 s in; then shown again.
    for (int pass = 0; pass < 13; ++pass) {
        run(3s);
        // The flag is set after the third 3 s step, so pid 20 ran for 9 s of the hidden time.
        if (pass == 2) stopped = true;
        engine.sample(hidden, TemperatureUnit::celsius);
    }
    // 39 s hidden plus 1 s makes the 40 s gap. The figures come from the priming pause alone, in
    // which pid 20 did not run, so it shows 0 rather than a share of its 9 busy seconds.
    run(1s);
    s = engine.sample(shown, TemperatureUnit::celsius);
    EXPECT_EQ(rig.pauses, std::vector<std::chrono::nanoseconds>{Engine::primingPause});
    EXPECT_NEAR(cpuOf(s, 10), 100, 0.01);
    EXPECT_EQ(cpuOf(s, 20), 0) << "not the average over the whole gap";
    EXPECT_EQ(s.topCPUProcesses.at(0).pid, 10);
    // Then at the usual refresh, with no second priming.
    for (int pass = 0; pass < 5; ++pass) {
        run(2s);
        s = engine.sample(shown, TemperatureUnit::celsius);
    }
    EXPECT_NEAR(cpuOf(s, 10), 100, 0.01);
    // Regular refreshes after the gap add no pause.
    EXPECT_EQ(rig.pauses.size(), 1u);
}

// Four threads each take 50 samples with the full preset against the system clock, and every one
// of the 200 snapshots must carry a process list, whether scanned in that pass or kept.
TEST(SystemKesraEngine, ConcurrentSamplesAllComplete) {
    // Readers shared between threads must not touch the rig's unguarded maps: count atomically.
    std::atomic<int> reads{0};
    Engine::Readers readers;
    readers.cpu = [&reads] {
        ++reads;
        return CPUSnapshot::placeholder();
    };
    readers.topProcesses = [&reads](std::int64_t, const Engine::SampleTime&) {
        ++reads;
        return TopProcessLists{.topCPU = {entry(7)}, .topMemory = {}, .topDisk = {}, .topEnergy = {}};
    };
    Engine engine(profile(false), std::move(readers), Engine::Clock::system());
    std::vector<std::thread> threads;
    std::atomic<int> withProcess{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const SystemKesraSnapshot s = engine.sample(Options::full(), TemperatureUnit::celsius);
                if (!s.topCPUProcesses.empty()) ++withProcess;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(withProcess.load(), 200);
    // The CPU reader runs on each of the 200 passes, and at least one process scan adds one more.
    EXPECT_GE(reads.load(), 201);
}

}  // namespace
}  // namespace vexo
