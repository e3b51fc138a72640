/*
 * Runs the command-line tool and picks one path per call. Help and version are answered first,
 * then the fan and charge commands, all without sampling. Otherwise it builds a profile and an
 * engine through the `Environment`, takes one priming sample, and hands off to the dashboard, the
 * watch loop or a single printed report. `errno` is cleared at each point where a later write
 * error must name only the output's own failure.
 */
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <thread>

#include "Platform/MachineFacts/MachineFacts.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Readers/HardwareProfileReader.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

// Compares whole arguments, so "--jsonx" does not count as "--json", and an option's position does
// not matter.
bool contains(const std::vector<std::string>& args, std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

/// The arguments after the first `option`, or nothing when the option is not given.
std::optional<std::vector<std::string>> argumentsAfter(const std::vector<std::string>& args, std::string_view option) {
    // Only the first occurrence counts, and everything after it is kept, other options included.
    // For example, ["--set-fan","rpm","2000","--json"] gives ["rpm","2000","--json"]. An option
    // that is last yields an engaged but empty vector.
    const auto it = std::find(args.begin(), args.end(), option);
    if (it == args.end()) return std::nullopt;
    return std::vector<std::string>(it + 1, args.end());
}

/// Names a write to the output that failed in one line, as coreutils do ("vexokesra-cli: write
/// error: No space left on device"). The reason is the error of the failed write, so callers
/// clear errno before they write.
void reportWriteError(std::ostream& err) {
    // Read before any other call can overwrite it. A zero errno leaves only the bare "write error"
    // line.
    const int error = errno;
    std::string line = "vexokesra-cli: write error";
    if (error != 0) {
        line += ": ";
        line += std::strerror(error);
    }
    err << line << '\n';
    err.flush();
}

/// The exit status once the output is written: a write to `out` that failed (a full disk, a
/// reader that is gone) is reported on `err` and turns success into 1.
int finished(std::ostream& out, std::ostream& err, int status) {
    // Flushing first makes buffered output reach the stream, so a failed write shows in its state
    // before the check. A failing status such as 2 is kept as it is; only 0 becomes 1.
    out.flush();
    if (out) return status;
    reportWriteError(err);
    return status == 0 ? 1 : status;
}

// The engine's priming pause is converted to seconds at compile time so it can go through
// `Environment::sleep`, which takes a double.
constexpr double primingPauseSeconds = std::chrono::duration<double>(SystemKesraEngine::primingPause).count();
constexpr double defaultWatchSeconds = 1.0;

}  // namespace

// A function-local static, built once on first use and shared by every later call.
const std::string& VexoKesraCLIMain::usageText() {
    static const std::string text =
        "vexokesra-cli — Morvane macOS Hardware Telemetry CLI & TUI (Zero-Root)\n"
        "\n"
        "USAGE:\n"
        "  vexokesra-cli [OPTIONS]\n"
        "\n"
        "OPTIONS:\n"
        "  --summary                      Print formatted hardware summary (default)\n"
        "  --tui                          Launch full-screen interactive ANSI TUI dashboard\n"
        "  --json                         Emit full structured JSON snapshot\n"
        "  --prometheus                   Emit Prometheus / OpenMetrics 0.0.4 text format\n"
        "  --health                       Print System Health Score & bottleneck advisor\n"
        "  --watch [seconds]              Stream live telemetry every N seconds (default 1s)\n"
        "  --fahrenheit                   Display temperatures in °F\n"
        "  --set-fan auto                 Restore macOS automatic fan control (requires sudo)\n"
        "  --set-fan percent <0-100>      Set target fan speed percentage (requires sudo)\n"
        "  --set-fan rpm <value>          Set target fan RPM (requires sudo)\n"
        "  --set-charge allow             Resume normal battery charging via SMC (requires sudo)\n"
        "  --set-charge pause             Pause battery charging via SMC (requires sudo)\n"
        "  --set-charge limit <50-95>     Apply SMC battery charge limit (requires sudo)\n"
        "  --version, -v                  Show CLI version\n"
        "  --help, -h                     Show this help message";
    return text;
}

// The optional sits behind a shared_ptr so every copied lambda, and every std::function holding
// one, sees the same single machine.
VexoKesraCLIMain::Environment VexoKesraCLIMain::Environment::system() {
    // One machine for the whole run, built on first use: "--help" and "--version" open nothing.
    auto built = std::make_shared<std::optional<MachineFacilities>>();
    // Whichever reader or command runs first builds the facilities, and later calls reuse them.
    auto machine = [built]() -> const MachineFacilities& {
        if (!*built) built->emplace(LinuxMachine::facilities());
        return **built;
    };
    // Serves as the SMC factory for both hardware commands; each call returns the same machine's
    // client.
    auto smc = [machine] { return machine().smc; };
    return Environment{
        .readHardwareProfile = [machine] { return HardwareProfileReader::read(*machine().machineFacts); },
        .makeEngine =
            [machine](const HardwareProfile& profile) {
                // One clock is shared by the readers and the engine, so their timestamps come from
                // a single source.
                const SystemKesraEngine::Clock clock = SystemKesraEngine::Clock::system();
                return std::make_unique<SystemKesraEngine>(profile, SystemReaders::make(machine(), profile, clock),
                                                           clock);
            },
        .sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
        .runDashboard = [](SystemKesraEngine& engine, TemperatureUnit unit,
                           double interval) { VexoKesraCLIMain::runDashboard(engine, unit, interval); },
        .setFan = [smc](const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) { return handleSetFanWithSMC(args, out, err, smc); },
        .setCharge = [smc](const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) { return handleSetChargeWithSMC(args, out, err, smc); },
    };
}

// Only the first "--watch" is examined. For example, "--watch 0.2" gives 1, "--watch 90" gives 60,
// and "--watch --json" gives 1 because "--json" does not parse as a number. The following argument
// is never consumed, so "--json" is still seen by the other flag checks.
std::optional<double> VexoKesraCLIMain::watchInterval(const std::vector<std::string>& args) {
    const auto it = std::find(args.begin(), args.end(), "--watch");
    if (it == args.end()) return std::nullopt;
    if (it + 1 == args.end()) return defaultWatchSeconds;
    const std::string& text = *(it + 1);
    // strtod would skip leading white space; the interval must start with the number itself.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return defaultWatchSeconds;
    const std::optional<double> value = CLocaleFormat::parseDouble(text);
    // Written as a negated comparison so that NaN, which fails every comparison, also falls back
    // to the default.
    if (!value || !(*value >= 0.5)) return defaultWatchSeconds;
    return std::min(*value, 60.0);
}

// Every field is fixed except the per-process network, which is dropped when health is requested.
SystemKesraEngine::SampleOptions VexoKesraCLIMain::sampleOptions(bool healthRequested) {
    return SystemKesraEngine::SampleOptions{
        .fullThermalSweep = true,
        .includeGPU = true,
        .includeSiliconClocks = true,
        .includeFans = true,
        .includePower = true,
        .includeBattery = true,
        .includeDisk = true,
        .includeNetwork = true,
        .includeProcessNetwork = !healthRequested,
        .includeLatencyAndVPN = true,
        .pingEnabled = true,
        .pingTargetHost = std::string(defaultProbeTarget),
        .includeWiFiAndPeripherals = true,
        .includePowerAssertions = true,
        .includeBatteryCells = true,
        .includeTopProcesses = true,
        .processLimit = 6,
        .minProcessRefreshSeconds = 0,
        .pinnedSensorIDs = {},
        .displaysOverride = std::nullopt,
    };
}

int VexoKesraCLIMain::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return main(args, out, err, Environment::system());
}

int VexoKesraCLIMain::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                           const Environment& env) {
    // Anything left in errno from before this call would otherwise be reported as the reason for a
    // later write error.
    errno = 0;
    if (contains(args, "--help") || contains(args, "-h")) {
        out << usageText() << '\n';
        return finished(out, err, 0);
    }
    if (contains(args, "--version") || contains(args, "-v")) {
        out << versionLine << '\n';
        return finished(out, err, 0);
    }
    // The hardware commands build no engine; the fan command wins over the charge command.
    if (auto fanArgs = argumentsAfter(args, "--set-fan")) return finished(out, err, env.setFan(*fanArgs, out, err));
    if (auto chargeArgs = argumentsAfter(args, "--set-charge")) {
        return finished(out, err, env.setCharge(*chargeArgs, out, err));
    }

    // The flags are independent of one another; which output wins is decided further down.
    const TemperatureUnit unit =
        contains(args, "--fahrenheit") ? TemperatureUnit::fahrenheit : TemperatureUnit::celsius;
    const bool json = contains(args, "--json");
    const bool prometheus = contains(args, "--prometheus");
    const bool health = contains(args, "--health");
    const bool tui = contains(args, "--tui");
    const std::optional<double> interval = watchInterval(args);

    const HardwareProfile profile = env.readHardwareProfile();
    const std::unique_ptr<SystemKesraEngine> engine = env.makeEngine(profile);
    SystemKesraEngine::SampleOptions options = sampleOptions(health);
    // The environment's host replaces the default from `sampleOptions`, so tests can point the
    // probe elsewhere.
    options.pingTargetHost = env.pingTargetHost;

    // Rates and loads need two readings: the first sample only primes the readers.
    (void)engine->sample(options, unit);
    env.sleep(primingPauseSeconds);

    // The dashboard ignores "--json" and "--prometheus", and its exit status is always 0.
    if (tui) {
        env.runDashboard(*engine, unit, interval.value_or(defaultWatchSeconds));
        return 0;
    }
    if (interval) {
        // Watch returns only once its output can no longer be written.
        runWatch(*engine, options, profile, unit, json, prometheus, *interval, out, env.sleep);
        // Reached only after the loop has stopped on a failed write, so the status is 1 whatever
        // errno holds.
        reportWriteError(err);
        return 1;
    }

    // A one-shot sample, taken after the priming pause, so its rates have two readings.
    const SystemKesraSnapshot snapshot = engine->sample(options, unit);
    errno = 0;  // what sampling left there is no write error
    // Prometheus wins over health, health over JSON, and JSON over the summary. With "--health
    // --json" the report alone is printed as JSON.
    if (prometheus) {
        printPrometheus(profile, snapshot, out);
    } else if (health) {
        printHealth(snapshot.healthReport, json, out);
    } else if (json) {
        emitJSON(profile, snapshot, out);
    } else {
        printSummary(profile, snapshot, unit, out);
    }
    return finished(out, err, 0);
}

}  // namespace vexo
