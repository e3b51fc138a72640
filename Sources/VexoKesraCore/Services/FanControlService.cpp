/*
 * Sets the fans in one of two ways. `applyDirect` reads the fan count and each fan's range from
 * the SMC and writes the targets in this process. `applyElevated` finds the command-line tool
 * beside the running executable, turns the percentage into arguments with `elevatedArguments`,
 * runs the tool through the elevation runner and maps its outcome to a FanControlError or
 * std::system_error. Nothing is kept between calls.
 */
#include "VexoKesraCore/Services/FanControlService.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "VexoKesraCore/Readers/ReaderText.hpp"
#include "VexoKit/System/VexoBinaryLocator.hpp"
#include "VexoKit/Text/UTF8.hpp"

namespace vexo {
namespace {

// Builds per-fan SMC keys such as "F0Mn" or "F1Mx" from the fan index and a suffix.
std::string fanControlKey(int index, const char* suffix) {
    return "F" + std::to_string(index) + suffix;
}

}  // namespace

std::optional<std::filesystem::path> FanControlService::locateCLIHelper() {
    const auto directory = VexoBinaryLocator::programDirectory();
    if (!directory) return std::nullopt;
    return locateCLIHelper(*directory);
}

std::optional<std::filesystem::path> FanControlService::locateCLIHelper(
    const std::filesystem::path& executableDirectory) {
    // An empty directory would turn the candidate into a bare relative name, so it is refused.
    if (executableDirectory.empty()) return std::nullopt;
    auto candidate = executableDirectory / cliHelperName;
    if (!isExecutableFile(candidate)) return std::nullopt;
    return candidate;
}

bool FanControlService::isExecutableFile(const std::filesystem::path& path) {
    return VexoBinaryLocator::isExecutableFile(path);
}

int FanControlService::applyDirect(std::optional<double> percent, SMCClient& smc) {
    const std::optional<double> fanNumber = smc.readDouble("FNum");
    if (!fanNumber || std::isnan(*fanNumber)) throw FanControlError::noFansDetected();
    // The fan count is rounded and capped at 8: 2.4 becomes 2, while 0.4 rounds to 0 and is
    // refused just below.
    const double rounded = std::min(std::round(*fanNumber), 8.0);
    if (rounded < 1) throw FanControlError::noFansDetected();
    const int count = static_cast<int>(rounded);

    std::optional<double> fraction;
    // Out-of-range input is limited first: 150 gives a fraction of 1.0, and -5 gives 0.
    if (percent) fraction = std::clamp(*percent, 0.0, 100.0) / 100.0;

    int accepted = 0;
    for (int index = 0; index < count; ++index) {
        bool ok = false;
        if (!fraction) {
            ok = smc.setFanTarget(index, std::nullopt);
        } else {
            const double minimum = smc.readDouble(fanControlKey(index, "Mn")).value_or(1500.0);
            const double maximum = smc.readDouble(fanControlKey(index, "Mx")).value_or(6500.0);
            // With the default range at 50 percent, the target is 1500 + 0.5 × 5000 = 4000 rpm.
            ok = smc.setFanTarget(index, minimum + *fraction * (maximum - minimum));
        }
        if (ok) ++accepted;
    }
    // If some fans accept the write, the call returns normally; it is an error only when every fan
    // refused.
    if (accepted == 0) {
        throw FanControlError::writeFailed(
            "AppleSMC rejected fan write (requires root privileges or unsupported hardware).");
    }
    return accepted;
}

std::vector<std::string> FanControlService::elevatedArguments(std::optional<double> percent) {
    if (!percent) return {"--set-fan", "auto"};
    // The value is rounded before it is limited: 99.6 gives "100", 150 gives "100", and -0.4 gives
    // "0".
    const double limited = std::clamp(std::round(*percent), 0.0, 100.0);
    return {"--set-fan", "percent", std::to_string(static_cast<int>(limited))};
}

void FanControlService::applyElevated(std::optional<double> percent, const MachineFacilities& machine) {
    applyElevated(percent, *machine.elevation, locateCLIHelper());
}

void FanControlService::applyElevated(std::optional<double> percent, platform::ElevationRunner& runner,
                                      const std::optional<std::filesystem::path>& helperPath) {
    // A non-finite percentage has no nearest integer; it never reaches the tool.
    if (percent && !std::isfinite(*percent)) throw FanControlError::writeFailed("Fan percentage is not a number.");
    if (!helperPath) throw FanControlError::cliHelperNotFound();

    // pkexec looks a relative program up in its own PATH: hand it the absolute path.
    std::error_code error;
    const auto toolPath = std::filesystem::absolute(*helperPath, error);
    if (error) throw FanControlError::cliHelperNotFound();

    const auto outcome = runner.run(toolPath.string(), elevatedArguments(percent));
    // A child that never started is reported with the runner's error number, not as a
    // FanControlError.
    if (!outcome.started()) throw std::system_error(outcome.startError, std::system_category());
    if (outcome.exitStatus == 0) return;
    if (outcome.exitStatus == platform::ElevationRunner::exitStatusCancelled) {
        throw FanControlError::authorizationCanceled();
    }
    // Standard error that is not valid UTF-8 is dropped, so the message after "SMC fan control
    // failed: " is empty.
    const std::string text = UTF8::isValid(outcome.standardError) ? outcome.standardError : std::string();
    throw FanControlError::writeFailed(std::string(ReaderText::trimWhitespaceAndNewlines(text)));
}

}  // namespace vexo
