#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/DistributedNotificationCenter/LinuxDistributedNotificationCenter.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCLIInvocation.hpp"
#include "VexoKit/System/VexoSuiteCommandEnvelope.hpp"
#include "VexoKit/System/VexoSuiteCommandResult.hpp"

namespace vexo {

/// Runs headless suite commands through the target's own command-line tool: maps an envelope to
/// the tool's argument vector, finds the tool, runs it under a watchdog and turns its output into
/// a result with one summary line. Tools are never started through a shell.
struct VexoSuiteCLIBridge {
    /// The time-out every caller in this product gives a tool run.
    static constexpr double standardTimeoutSeconds = 45;
    /// A shorter time-out is raised to this.
    static constexpr double minimumTimeoutSeconds = 1;
    /// Where an installed application keeps its tools, in search order.
    static constexpr std::array<std::string_view, 3> bundleToolDirectories{"Contents/MacOS", "Contents/Helpers",
                                                                           "Contents/Resources/bin"};

    /// The tool and arguments for the envelope's kind; none for the kinds without a tool mapping,
    /// and for a mapped kind that lacks the process ID or value it needs.
    static std::optional<VexoSuiteCLIInvocation> invocation(const VexoSuiteCommandEnvelope& envelope);

    /// "on", "off" or "toggle" for a toggle payload (letter case ignored; none gives "toggle").
    static std::string normalizeToggleAction(const std::optional<std::string>& payload);

    /// A path and a query from a payload that is a JSON object ("path"/"file", "sql"/"query"),
    /// or "path :: query", or else the name as the path and the payload as the query.
    static std::optional<std::pair<std::string, std::string>> parsePathAndSQL(
        const std::optional<std::string>& payload, const std::optional<std::string>& targetName);

    /// Runs the mapped tool of the envelope; none when the kind has no mapping or no tool is
    /// found. Blocks for the run: call it off the main thread.
    static std::optional<VexoSuiteCommandResult> runCLI(const VexoSuiteCommandEnvelope& envelope,
                                                        const std::vector<std::string>& extraSearchDirectories,
                                                        double timeoutSeconds);
    /// Runs `app`'s tool with `arguments`; a not-found result (exit 127) without a tool.
    static VexoSuiteCommandResult runRawCLI(VexoSuiteApp app, const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& extraSearchDirectories,
                                            double timeoutSeconds);
    /// Runs `executable` and ends it once the time-out (at least one second) has passed. A tool
    /// that could not start or was ended reports exit code -1 with the reason as summary.
    static VexoSuiteCommandResult runExecutable(const std::filesystem::path& executable,
                                                const std::vector<std::string>& arguments, double timeoutSeconds);

    /// One line for the user from a tool's trimmed output: the JSON answer's "summary",
    /// "message" or "error", an array's element count, the first non-blank line (of standard error
    /// after a failure), or a fixed sentence about the exit.
    static std::string extractSummary(std::string_view stdout, std::string_view stderr, std::string_view binaryName,
                                      std::int32_t exitCode);

    /// "com.morvane.suite.datachanged." followed by the lower-cased name.
    static std::string dataChangedNotificationName(VexoSuiteApp app);
    /// Announces that data `app` shares with its siblings changed.
    static void postDataChanged(VexoSuiteApp app, platform::DistributedNotificationCenter& notifications =
                                                      platform::LinuxDistributedNotificationCenter::session());
};

/// The first executable tool of `app`: in each extra directory, in the installed application's
/// tool folders, in `~/.local/bin`, then wherever the binary locator finds one of its names.
std::optional<std::filesystem::path> cliExecutableURL(VexoSuiteApp app,
                                                      const std::vector<std::string>& extraSearchDirectories = {});
/// A tool of `app` is found without extra directories.
bool isCLIAvailable(VexoSuiteApp app);

}  // namespace vexo
