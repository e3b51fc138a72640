#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ElevationRunner/ElevationRunner.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCore/Services/FanControlError.hpp"

namespace vexo {

/// Puts the fans back under automatic control or drives them at a percentage of each fan's range.
/// Writing fan targets needs root: `applyDirect` writes the SMC itself (the command-line tool does
/// this), `applyElevated` runs the command-line tool with administrator rights (the application
/// does this). Stateless.
class FanControlService {
public:
    FanControlService() = delete;

    static constexpr const char* cliHelperName = "vexokesra-cli";

    /// The command-line tool next to the running executable, when an executable file is there.
    static std::optional<std::filesystem::path> locateCLIHelper();
    /// The same search beside `executableDirectory`.
    static std::optional<std::filesystem::path> locateCLIHelper(const std::filesystem::path& executableDirectory);
    /// A regular file (after following links) that the running user may execute.
    static bool isExecutableFile(const std::filesystem::path& path);

    /// Writes every fan ("FNum", at most 8): automatic control without a percentage, otherwise
    /// minimum + percentage (limited to 0…100) of each fan's range ("F<i>Mn", 1500 rpm when
    /// unreadable, to "F<i>Mx", 6500 rpm). Returns the number of fans that accepted the write.
    /// Throws `noFansDetected` when "FNum" is unreadable or below 1, and `writeFailed` when every
    /// fan refused.
    static int applyDirect(std::optional<double> percent, SMCClient& smc);

    /// Runs the command-line tool found by `locateCLIHelper` with administrator rights (pkexec)
    /// as `--set-fan auto` or `--set-fan percent <n>`. Blocks until the tool has ended, including
    /// the time the user spends authenticating, so never call it on the main thread.
    /// Throws `cliHelperNotFound`, `authorizationCanceled` (the dialog was dismissed),
    /// `writeFailed` with the tool's trimmed standard error, or std::system_error when the child
    /// cannot be started. A percentage that is not a finite number is refused as `writeFailed`
    /// before anything is started. The first form elevates with the machine's runner.
    static void applyElevated(std::optional<double> percent, const MachineFacilities& machine);
    static void applyElevated(std::optional<double> percent, platform::ElevationRunner& runner,
                              const std::optional<std::filesystem::path>& helperPath);

    /// The tool's arguments: "--set-fan", "auto"; or "--set-fan", "percent" and the nearest
    /// integer (halves away from zero) limited to 0…100. The percentage must be finite.
    static std::vector<std::string> elevatedArguments(std::optional<double> percent);
};

}  // namespace vexo
