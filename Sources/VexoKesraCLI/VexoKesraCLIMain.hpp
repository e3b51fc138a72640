#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemHealthReport.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

class SMCClient;

/// The command-line tool: reads the arguments, samples this machine and prints the summary,
/// the JSON document, the Prometheus text or the health report, once or at a watch interval.
/// Every output writes to the stream it is given, so tests drive it without a terminal.
class VexoKesraCLIMain {
public:
    VexoKesraCLIMain() = delete;

    static constexpr std::string_view versionLine = "vexokesra-cli 1.2.0 (Morvane Suite)";

    /// The 21-line usage text, without a final line feed.
    static const std::string& usageText();

    /// What the entry takes from the machine. `system()` is the real one; tests replace parts
    /// (a scripted engine, a sleep that counts or stops the watch loop, a recording dashboard).
    struct Environment {
        std::function<HardwareProfile()> readHardwareProfile;
        std::function<std::unique_ptr<SystemKesraEngine>(const HardwareProfile&)> makeEngine;
        /// Lets the thread sleep for the given number of seconds.
        std::function<void(double seconds)> sleep;
        /// The terminal dashboard for "--tui": engine, initial unit, interval in seconds.
        std::function<void(SystemKesraEngine&, TemperatureUnit, double)> runDashboard;
        /// The hardware commands: the arguments after the option, the two streams; the exit status.
        std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> setFan;
        std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)> setCharge;
        /// The host the latency probe measures.
        std::string pingTargetHost = std::string(defaultProbeTarget);

        static Environment system();
    };

    /// Runs the tool on the arguments (without the program path), writing to `out` and `err`.
    /// Returns the process exit status: 0, 1 (hardware write failed, or writing to `out` failed)
    /// or 2 (usage error). In watch mode it returns (with 1) only once a write to `out` fails
    /// (or when `env.sleep` throws). A failed write to `out` is named in one line on `err`
    /// ("vexokesra-cli: write error: " and the system's reason).
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Environment& env);

    /// The interval after the first "--watch": absent without one; 1 s when it is the last
    /// argument, does not parse as a whole C-locale number, or is below 0.5 (or NaN); at most 60 s.
    static std::optional<double> watchInterval(const std::vector<std::string>& args);

    /// The sample options of one shot and watch; "--health" leaves out the per-process network.
    static SystemKesraEngine::SampleOptions sampleOptions(bool healthRequested);

    // Hardware commands (own source file). Each takes the arguments after its option and
    // returns the exit status; messages go to `err`, the success line to `out`. Both write
    // through the client `makeSMC` hands out (the machine's shared one in `Environment::system`).
    using SMCFactory = std::function<std::shared_ptr<SMCClient>()>;
    static int handleSetFanWithSMC(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                   const SMCFactory& makeSMC);
    static int handleSetChargeWithSMC(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                      const SMCFactory& makeSMC);

    /// The terminal dashboard behind "--tui" (own source file); returns when the dashboard ends.
    static void runDashboard(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval);

    // Outputs.

    /// The text summary, one line per item, each ending in a line feed.
    static void printSummary(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, TemperatureUnit unit,
                             std::ostream& out);
    /// The document {"hardware", "snapshot"}, pretty-printed with sorted keys and a final line
    /// feed, a name that is not UTF-8 written with U+FFFD. Prints nothing when the snapshot cannot
    /// be encoded (a figure that is not finite).
    static void emitJSON(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, std::ostream& out);
    /// The Prometheus text exactly as the LAN server serves it.
    static void printPrometheus(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, std::ostream& out);
    /// The health report as text, or as pretty JSON (nothing when it cannot be encoded).
    static void printHealth(const SystemHealthReport& report, bool asJSON, std::ostream& out);

    /// Samples and prints at the interval until a write to `out` fails: JSON when `json`, else
    /// Prometheus text when `prometheus`, else the cleared screen and the summary; flushes after
    /// each one and returns, without sleeping again, when that flush leaves `out` failed.
    /// Every repetition samples with `options`, so its process lists are those of its moment.
    static void runWatch(SystemKesraEngine& engine, const SystemKesraEngine::SampleOptions& options,
                         const HardwareProfile& profile, TemperatureUnit unit, bool json, bool prometheus,
                         double interval, std::ostream& out, const std::function<void(double)>& sleep);
};

}  // namespace vexo
