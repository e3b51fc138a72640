/*
 * Tests the command-line entry point: help and version precedence, parsing of the watch interval,
 * the sampling options, the order of hardware commands, and the one-shot, watch and dashboard
 * modes. Each test calls VexoKesraCLIMain::main with string streams. It uses either the
 * environment main picks when none is passed, or a FakeMachine whose Environment hooks script the
 * hardware profile, engine readers, sleep, dashboard and fan and charge commands. The fake clock
 * moves only when sleep is called, so the time a reader sees is the sum of the pauses so far.
 * Watch loops never return by themselves: sleep throws test::StopWatching to end them.
 * FlushRecorder records how much text exists at each flush, so the tests can check that each
 * output is flushed on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLITests/CLITestSupport.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// Result of one main call: exit status and everything written to each stream.
struct Run {
    int status;
    std::string out;
    std::string err;
};

// Calls the three-argument main overload, so the environment is whatever main picks when none is
// given.
Run run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = VexoKesraCLIMain::main(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CLIEntry, HelpPrintsTheUsageTextAndWinsOverEverything) {
    // Each list holds a help flag, even after "--json" or "-v", so help outranks every other
    // option.
    for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--json", "--help"}, {"-v", "-h"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, VexoKesraCLIMain::usageText() + "\n");
    }
    const std::string& usage = VexoKesraCLIMain::usageText();
    // The usage text has exactly 20 line breaks and no trailing one, because main adds the final
    // newline itself.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 20);
    EXPECT_NE(usage.back(), '\n');
    EXPECT_NE(usage.find("\n  --watch [seconds]              Stream live telemetry every N seconds (default 1s)\n"),
              std::string::npos);
}

TEST(CLIEntry, VersionLine) {
    // The last case shows that "-v" still prints only the version line when a hardware command
    // follows it.
    for (auto args : std::vector<std::vector<std::string>>{{"--version"}, {"-v"}, {"-v", "--set-fan", "auto"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "vexokesra-cli 1.2.0 (Morvane Suite)\n");
        EXPECT_TRUE(r.err.empty());
    }
}

TEST(CLIEntry, WatchInterval) {
    struct Case {
        std::vector<std::string> args;
        std::optional<double> interval;
    };
    // Rules shown by the table: without "--watch" the result is nullopt. An argument that does not
    // parse completely as a number, or is NaN, negative or below 0.5, falls back to 1 ("0.2" gives
    // 1, not 0.5). Values above 60, including "inf", are clamped to 60. Exponent notation is
    // accepted ("1e1" gives 10). Only the first "--watch" counts.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--json"}, std::nullopt},
        {{"--watch"}, 1.0},
        {{"--json", "--watch"}, 1.0},
        {{"--watch", "0.2"}, 1.0},
        {{"--watch", "abc"}, 1.0},
        {{"--watch", "nan"}, 1.0},
        {{"--watch", "-3"}, 1.0},
        {{"--watch", ""}, 1.0},
        {{"--watch", " 2"}, 1.0},
        {{"--watch", "2s"}, 1.0},
        {{"--watch", "2,5"}, 1.0},
        {{"--watch", "--json"}, 1.0},
        {{"--watch", "0.5"}, 0.5},
        {{"--watch", "2.5"}, 2.5},
        {{"--watch", "1e1"}, 10.0},
        {{"--watch", "120"}, 60.0},
        {{"--watch", "inf"}, 60.0},
        {{"--watch", "3", "--watch", "7"}, 3.0},
    };
    for (const auto& c : cases) {
        std::string name;
        // The label identifies a failing case, e.g. "[--watch][2s]". An empty argument shows as
        // "[]".
        for (const auto& a : c.args) name += "[" + a + "]";
        EXPECT_EQ(VexoKesraCLIMain::watchInterval(c.args), c.interval) << name;
    }
}

TEST(CLIEntry, SampleOptions) {
    // Passing false gives the full sample: every include flag on, six processes, no refresh floor,
    // no pinned sensors, no display override.
    const auto options = VexoKesraCLIMain::sampleOptions(false);
    EXPECT_TRUE(options.fullThermalSweep && options.includeGPU && options.includeSiliconClocks && options.includeFans &&
                options.includePower && options.includeBattery && options.includeDisk && options.includeNetwork &&
                options.includeProcessNetwork && options.includeLatencyAndVPN && options.pingEnabled &&
                options.includeWiFiAndPeripherals && options.includePowerAssertions && options.includeBatteryCells &&
                options.includeTopProcesses);
    EXPECT_EQ(options.pingTargetHost, defaultProbeTarget);
    EXPECT_EQ(options.processLimit, 6);
    EXPECT_EQ(options.minProcessRefreshSeconds, 0.0);
    EXPECT_TRUE(options.pinnedSensorIDs.empty());
    EXPECT_FALSE(options.displaysOverride.has_value());

    // Health mode differs only by leaving out per-process network. Setting that flag back must
    // make the whole struct compare equal.
    auto health = VexoKesraCLIMain::sampleOptions(true);
    EXPECT_FALSE(health.includeProcessNetwork);
    health.includeProcessNetwork = true;
    EXPECT_EQ(health, options);
}

/// A stream buffer that remembers how much text had been written at every flush.
class FlushRecorder : public std::stringbuf {
public:
    // Length of the text written so far, recorded at each sync.
    std::vector<std::size_t> flushedSizes;

protected:
    // Flushing an ostream calls sync, so each entry marks the end of one flushed output.
    int sync() override {
        flushedSizes.push_back(str().size());
        return std::stringbuf::sync();
    }
};

/// A scripted machine: an engine over counting readers, a recording sleep and dashboard, and
/// recording hardware commands.
struct FakeMachine {
    // Counts makeEngine calls. It stays 0 when a hardware command or version output ends the run
    // before sampling.
    int enginesBuilt = 0;
    // Incremented by the CPU reader, so it counts the samples the engine took.
    int samples = 0;
    int processNetworkReads = 0;
    // The process limit passed to each top-process read, one entry per read.
    std::vector<std::int64_t> processLimits;
    // Each requested pause in order. Their sum, slept, is also the fake monotonic time.
    std::vector<double> sleeps;
    double slept = 0;
    /// Stop a watch loop at this many sleeps (the priming pause included).
    std::size_t stopAtSleep = 0;
    // Unit and interval given to the dashboard hook. It stays empty if the dashboard never ran.
    std::optional<std::pair<TemperatureUnit, double>> dashboard;
    // Number of samples taken when the dashboard started; -1 means it never started.
    int dashboardSamplesAtStart = -1;
    std::vector<std::vector<std::string>> fanCalls, chargeCalls;
    // Status returned by both the fan hook and the charge hook.
    int hardwareStatus = 0;
    bool processesNamedByTime = false;

    // The hooks capture this, so the FakeMachine must outlive the main call that uses them.
    VexoKesraCLIMain::Environment environment() {
        return VexoKesraCLIMain::Environment{
            .readHardwareProfile =
                [] {
                    HardwareProfile p;
                    p.chipName = "Test Chip";
                    p.totalCores = 4;
                    p.osVersionString = "Test OS 1";
                    return p;
                },
            .makeEngine =
                [this](const HardwareProfile& profile) {
                    ++enginesBuilt;
                    SystemKesraEngine::Readers readers;
                    readers.cpu = [this] {
                        ++samples;
                        CPUSnapshot cpu = CPUSnapshot::placeholder();
                        // A nonzero user share makes the summary print "10.0%".
                        cpu.userPercent = 10;
                        return cpu;
                    };
                    readers.topProcesses = [this](std::int64_t limit, const SystemKesraEngine::SampleTime&) {
                        processLimits.push_back(limit);
                        TopProcessLists result;
                        // The entry's name records the time of the read: the priming read gives
                        // "at 0.00", and the read after the 0.28 s pause gives "at 0.28".
                        if (processesNamedByTime) {
                            result.topCPU.push_back(TopProcessEntry::make(
                                7, "at " + CLocaleFormat::fixed(slept, 2), "", 50, 1 << 20, 1, 0, 0, 50));
                        }
                        return result;
                    };
                    readers.processNetwork = [this](std::int64_t, double) {
                        ++processNetworkReads;
                        return std::vector<ProcessNetworkEntry>{};
                    };
                    // Time moves only while the tool sleeps.
                    SystemKesraEngine::Clock clock{
                        .wall = [] { return dateFromUnixSeconds(1'800'000'000); },
                        .monotonic =
                            [this] {
                                // Monotonic time is the epoch plus the seconds slept, e.g. 0.28 +
                                // 0.5 = 0.78 s after two pauses.
                                return SystemKesraEngine::MonotonicTime{} +
                                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(slept));
                            },
                    };
                    return std::make_unique<SystemKesraEngine>(profile, std::move(readers), std::move(clock));
                },
            .sleep =
                [this](double seconds) {
                    sleeps.push_back(seconds);
                    slept += seconds;
                    // With stopAtSleep at 0 the loop never stops. Otherwise the throw is the only
                    // way out of a watch loop.
                    if (stopAtSleep != 0 && sleeps.size() >= stopAtSleep) throw test::StopWatching{};
                },
            .runDashboard =
                [this](SystemKesraEngine&, TemperatureUnit unit, double interval) {
                    dashboard = {unit, interval};
                    // Records how many samples existed when the dashboard took over.
                    dashboardSamplesAtStart = samples;
                },
            .setFan =
                [this](const std::vector<std::string>& args, std::ostream&, std::ostream&) {
                    fanCalls.push_back(args);
                    return hardwareStatus;
                },
            .setCharge =
                [this](const std::vector<std::string>& args, std::ostream&, std::ostream&) {
                    chargeCalls.push_back(args);
                    return hardwareStatus;
                },
        };
    }

    // Same as the free run, but with this machine's scripted environment.
    Run run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = VexoKesraCLIMain::main(args, out, err, environment());
        return {status, out.str(), err.str()};
    }

    /// Runs a watch loop until `repetitions` outputs were printed.
    std::string watch(std::vector<std::string> args, std::size_t repetitions, FlushRecorder& buffer) {
        // The priming pause comes first, so three outputs need four sleeps, and the throw happens
        // on the fourth pause.
        stopAtSleep = repetitions + 1;
        std::ostream out(&buffer);
        std::ostringstream err;
        // main is expected never to return here. The exception ends it, and the buffer keeps the
        // text written so far.
        EXPECT_THROW(VexoKesraCLIMain::main(args, out, err, environment()), test::StopWatching);
        return buffer.str();
    }
};

// The header comes from the scripted profile: chip name, core count and OS string.
bool isSummary(const std::string& text) {
    return text.starts_with("VexoKesra CLI • Test Chip (4 Core) • Test OS 1\n");
}

TEST(CLIEntry, HardwareCommandsComeBeforeSampling) {
    FakeMachine m;
    m.hardwareStatus = 2;
    // "--set-charge" comes first in the arguments, but only the fan hook runs. Its status of 2 is
    // returned, no engine is built and nothing is printed.
    auto r = m.run({"--json", "--set-charge", "pause", "--set-fan", "auto"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(m.fanCalls, (std::vector<std::vector<std::string>>{{"auto"}}));
    EXPECT_TRUE(m.chargeCalls.empty());
    EXPECT_EQ(m.enginesBuilt, 0);
    EXPECT_TRUE(r.out.empty());

    m.fanCalls.clear();
    m.run({"--set-fan", "percent", "--set-fan", "50"});
    m.run({"--set-fan"});
    // Everything after the first "--set-fan" is passed on as is, including a second "--set-fan". A
    // bare "--set-fan" passes an empty list.
    EXPECT_EQ(m.fanCalls, (std::vector<std::vector<std::string>>{{"percent", "--set-fan", "50"}, {}}));

    m.hardwareStatus = 0;
    // With a hardware command present, "--watch" is ignored and no engine is built.
    r = m.run({"--watch", "2", "--set-charge", "limit", "80"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(m.chargeCalls, (std::vector<std::vector<std::string>>{{"limit", "80"}}));
    EXPECT_EQ(m.enginesBuilt, 0);

    // Version still wins over the hardware commands.
    r = m.run({"-v", "--set-fan", "auto"});
    EXPECT_EQ(r.out, "vexokesra-cli 1.2.0 (Morvane Suite)\n");
    // The count stays at 2, so "-v" kept the fan hook from running.
    EXPECT_EQ(m.fanCalls.size(), 2u);
}

TEST(CLIEntry, HardwareCommandsOnAMachineWithoutControllableHardware) {
    // These run the real commands: only where nothing could be written.
    const auto machine = LinuxMachine::facilities();
    SMCClient& smc = *machine.smc;
    // Runs only when "FNum" cannot be read and charge control is coachOnly, so the real commands
    // can only fail.
    if (smc.readDouble("FNum") || smc.detectChargeControlCapability() != ChargeControlCapability::coachOnly) {
        GTEST_SKIP() << "this machine has controllable fans or a charge register";
    }
    const auto fan = run({"--set-fan", "auto"});
    EXPECT_EQ(fan.status, 1);
    EXPECT_EQ(fan.out, "");
    EXPECT_EQ(fan.err, "Error: No controllable SMC fans detected on this Mac.\n");
    const auto charge = run({"--set-charge", "pause"});
    EXPECT_EQ(charge.status, 1);
    EXPECT_EQ(charge.out, "");
    EXPECT_EQ(charge.err, "Error: No writable SMC battery charge register found on this Mac.\n");
}

TEST(CLIEntry, OneShotPrimesPausesAndPrintsOneOutput) {
    FakeMachine m;
    auto r = m.run({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(m.enginesBuilt, 1);
    // A one-shot run samples twice, priming and then output, with a single 0.28 s pause between
    // the two samples.
    EXPECT_EQ(m.samples, 2);
    EXPECT_EQ(m.sleeps, std::vector<double>{0.28});
    EXPECT_TRUE(isSummary(r.out)) << r.out;
    EXPECT_NE(r.out.find("\nCPU          : 10.0% (User 10.0% / Sys 0.0%)\n"), std::string::npos);
    // Both reads use the limit of 6 and both read per-process network.
    EXPECT_EQ(m.processLimits, (std::vector<std::int64_t>{6, 6}));
    EXPECT_EQ(m.processNetworkReads, 2);
    EXPECT_TRUE(r.err.empty());

    // Unknown options and other letter cases are ignored.
    EXPECT_TRUE(isSummary(FakeMachine().run({"--JSON", "--Prometheus", "json", "--summary"}).out));

    // Prometheus before health before JSON.
    r = FakeMachine().run({"--json", "--health", "--prometheus"});
    // With all three formats requested, Prometheus output is chosen.
    EXPECT_TRUE(r.out.starts_with("# VexoKesra OpenMetrics / Prometheus Exporter\n")) << r.out;

    FakeMachine healthMachine;
    r = healthMachine.run({"--json", "--health"});
    const Json health = Json::parse(r.out);
    // The scripted readings score 100, and health JSON leaves out the snapshot.
    EXPECT_EQ(health.at("score"), 100);
    EXPECT_FALSE(health.contains("snapshot"));
    EXPECT_EQ(healthMachine.processNetworkReads, 0);  // "--health" leaves the per-process network out

    r = FakeMachine().run({"--health"});
    EXPECT_TRUE(r.out.starts_with("VexoKesra Health: 100/100 (Optimal)\n  [OPTIMAL] ")) << r.out;

    r = FakeMachine().run({"--json"});
    const Json document = Json::parse(r.out);
    EXPECT_EQ(document.at("hardware").at("chipName"), "Test Chip");
    EXPECT_EQ(document.at("snapshot").at("cpu").at("userPercent"), 10.0);
}

TEST(CLIEntry, EveryWatchRepetitionListsTheProcessesOfItsOwnMoment) {
    // The scripted process list names the moment it was read at (seconds slept so far).
    for (const char* interval : {"1", "0.5", "3"}) {
        FakeMachine m;
        m.processesNamedByTime = true;
        FlushRecorder buffer;
        const std::string out = m.watch({"--watch", interval, "--json"}, 4, buffer);
        // Five reads: the priming sample plus four repetitions.
        EXPECT_EQ(m.processLimits.size(), 5u) << interval;  // the priming sample and every repetition
        std::istringstream documents(out);
        // The first output is sampled after the 0.28 s priming pause, and each later one adds the
        // interval: 0.28, 0.78, 1.28, 1.78 for "0.5".
        double moment = 0.28;
        for (int i = 0; i < 4; ++i, moment += std::stod(interval)) {
            Json doc;
            // Stream extraction reads the next JSON document from the concatenated output.
            documents >> doc;
            const Json& top = doc.at("snapshot").at("topCPUProcesses");
            ASSERT_EQ(top.size(), 1u);
            EXPECT_EQ(top[0].at("name"), "at " + CLocaleFormat::fixed(moment, 2)) << interval << " #" << i;
        }
    }
}

TEST(CLIEntry, DashboardGetsTheEngineUnitAndInterval) {
    FakeMachine m;
    // "--tui" wins over "--json": the dashboard receives Fahrenheit and 3 s, and nothing is
    // printed.
    auto r = m.run({"--tui", "--watch", "3", "--fahrenheit", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(m.dashboard);
    EXPECT_EQ(m.dashboard->first, TemperatureUnit::fahrenheit);
    EXPECT_EQ(m.dashboard->second, 3.0);
    EXPECT_EQ(m.dashboardSamplesAtStart, 1);  // after the priming sample
    // Only the priming pause comes from main. Timing after that belongs to the dashboard hook.
    EXPECT_EQ(m.sleeps, std::vector<double>{0.28});

    FakeMachine plain;
    plain.run({"--tui"});
    ASSERT_TRUE(plain.dashboard);
    EXPECT_EQ(plain.dashboard->first, TemperatureUnit::celsius);
    // Without options the dashboard gets Celsius and the default 1 s interval.
    EXPECT_EQ(plain.dashboard->second, 1.0);
}

TEST(CLIEntry, WatchRepeatsAndFlushesEveryOutput) {
    {
        // JSON wins over Prometheus in watch mode, and "--health" has no effect.
        FakeMachine m;
        FlushRecorder buffer;
        const std::string out = m.watch({"--prometheus", "--health", "--watch", "2", "--json"}, 3, buffer);
        // Three outputs need the priming pause plus three 2 s pauses, and four samples.
        EXPECT_EQ(m.sleeps, (std::vector<double>{0.28, 2, 2, 2}));
        EXPECT_EQ(m.samples, 4);
        std::istringstream documents(out);
        int count = 0;
        // Skips whitespace and stops at end of input, counting one document per pass.
        for (Json doc; documents >> std::ws, !documents.eof(); ++count) {
            documents >> doc;
            EXPECT_TRUE(doc.contains("snapshot"));
        }
        EXPECT_EQ(count, 3);
        ASSERT_EQ(buffer.flushedSizes.size(), 3u);
        EXPECT_EQ(buffer.flushedSizes.back(), out.size());
        // The first flush ends on a newline and the next document begins right after it, so each
        // output is flushed whole.
        EXPECT_EQ(out[buffer.flushedSizes[0] - 1], '\n');
        EXPECT_EQ(out[buffer.flushedSizes[0]], '{');
    }
    {
        // "--watch --prometheus": the option after "--watch" is not a number, so 1 s.
        FakeMachine m;
        FlushRecorder buffer;
        const std::string out = m.watch({"--watch", "--prometheus"}, 2, buffer);
        EXPECT_EQ(m.sleeps, (std::vector<double>{0.28, 1, 1}));
        const std::string one = out.substr(0, buffer.flushedSizes.at(0));
        EXPECT_TRUE(one.starts_with("# VexoKesra OpenMetrics"));
        // The two repetitions print identical Prometheus text.
        EXPECT_EQ(out, one + one);
    }
    {
        FakeMachine m;
        FlushRecorder buffer;
        const std::string out = m.watch({"--watch", "0.5"}, 2, buffer);
        EXPECT_EQ(m.samples, 3);
        EXPECT_EQ(m.sleeps, (std::vector<double>{0.28, 0.5, 0.5}));
        ASSERT_EQ(buffer.flushedSizes.size(), 2u);
        const std::string first = out.substr(0, buffer.flushedSizes[0]);
        // Each text output starts by clearing the screen and homing the cursor. That prefix is
        // seven characters, hence substr(7).
        EXPECT_TRUE(first.starts_with("\x1b[2J\x1b[H"));
        EXPECT_TRUE(isSummary(first.substr(7)));
        EXPECT_TRUE(out.substr(buffer.flushedSizes[0]).starts_with("\x1b[2J\x1b[H"));
    }
}

}  // namespace
}  // namespace vexo
