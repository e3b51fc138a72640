/*
 * Runs the --set-fan and --set-charge commands. Each lowercases the mode word and checks its
 * numeric argument before opening the SMC through the given factory. It then applies the change
 * and prints one flushed line. The exit status is 0 on success, 2 for a missing, unknown or
 * out-of-range argument, and 1 when the services or the client throw a fan or charge error.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {
namespace {

/// The value after the mode, read like the watch interval: the whole text, no leading white space,
/// C-locale strtod syntax.
std::optional<double> numberArgument(const std::vector<std::string>& args) {
    // args[0] is the mode, so a missing value gives nullopt and the caller reports it as an
    // invalid value.
    if (args.size() < 2) return std::nullopt;
    const std::string& text = args[1];
    // The strtod syntax would skip leading blanks; this check refuses them instead. An empty text
    // is refused before it reaches the parser.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    return CLocaleFormat::parseDouble(text);
}

/// The value after the mode as a whole decimal integer (CLocaleFormat::parseInteger).
std::optional<std::int64_t> integerArgument(const std::vector<std::string>& args) {
    if (args.size() < 2) return std::nullopt;
    return CLocaleFormat::parseInteger(args[1]);
}

/// The nearest integer, halves away from zero; the callers' values lie within 0…10000.
long long rounded(double value) {
    // llround on values within 0…10000 cannot overflow long long.
    return std::llround(value);
}

// Flushing here puts the line out before the caller returns its status.
int finish(std::ostream& stream, const std::string& line, int status) {
    stream << line << '\n';
    stream.flush();
    return status;
}

}  // namespace

int VexoKesraCLIMain::handleSetFanWithSMC(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                          const SMCFactory& makeSMC) {
    if (args.empty()) return finish(err, "Usage: vexokesra-cli --set-fan <auto | percent 0-100 | rpm 1500-7500>", 2);
    // Mode words match case-insensitively: "AUTO" and "Auto" both select auto.
    const std::string mode = UnicodeText::lowercased(args[0]);

    try {
        if (mode == "auto") {
            auto smc = makeSMC();
            const int fans = FanControlService::applyDirect(std::nullopt, *smc);
            return finish(out, "Restored " + std::to_string(fans) + " fan(s) to macOS automatic control.", 0);
        }
        if (mode == "percent") {
            const auto percent = numberArgument(args);
            // Written as a negated range test, so NaN, which fails both comparisons, is refused
            // too.
            if (!percent || !(*percent >= 0 && *percent <= 100)) {
                return finish(err, "Error: provide a valid fan percentage between 0 and 100.", 2);
            }
            // The SMC is opened only after the argument passes, so a bad value never reaches the
            // hardware.
            auto smc = makeSMC();
            const int fans = FanControlService::applyDirect(*percent, *smc);
            return finish(
                out,
                "Set " + std::to_string(fans) + " fan(s) to " + std::to_string(rounded(*percent)) + "% target speed.",
                0);
        }
        if (mode == "rpm") {
            const auto rpm = numberArgument(args);
            // Accepts 500…10000 RPM; NaN fails both comparisons and is refused.
            if (!rpm || !(*rpm >= 500 && *rpm <= 10000)) {
                return finish(err, "Error: provide a valid RPM value (500–10000).", 2);
            }
            auto smc = makeSMC();
            const auto fanNumber = smc->readDouble("FNum");
            // A missing, NaN or below-one fan count from "FNum" counts as no fans and ends with
            // status 1.
            if (!fanNumber || !(*fanNumber >= 1)) throw FanControlError::noFansDetected();
            // The client refuses fan indexes above 7, so at most eight fans can accept.
            const int count = static_cast<int>(std::min(std::round(*fanNumber), 8.0));
            int accepted = 0;
            for (int index = 0; index < count; ++index) {
                // One fan refusing does not stop the writes to the others; only the fans that
                // accept are counted.
                if (smc->setFanTarget(index, *rpm)) ++accepted;
            }
            // It is an error only when every write fails; a partial success prints the number that
            // accepted.
            if (accepted == 0) throw FanControlError::writeFailed("SMC write rejected (run with sudo).");
            return finish(
                out, "Set " + std::to_string(accepted) + " fan(s) to " + std::to_string(rounded(*rpm)) + " RPM.", 0);
        }
    } catch (const FanControlError& error) {
        return finish(err, "Error: " + error.description(), 1);
    }
    // Reached only when no mode matched, since each matching branch returns or throws.
    return finish(err, "Unknown --set-fan mode '" + mode + "'. Expected auto | percent | rpm.", 2);
}

int VexoKesraCLIMain::handleSetChargeWithSMC(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                             const SMCFactory& makeSMC) {
    if (args.empty()) return finish(err, "Usage: vexokesra-cli --set-charge <allow | pause | limit 50-95>", 2);
    const std::string mode = UnicodeText::lowercased(args[0]);

    try {
        if (mode == "allow") {
            auto smc = makeSMC();
            const auto capability =
                BatteryChargeControlService::applyDirect(ChargeControlAction::allow, std::nullopt, *smc);
            // badgeLabel names the capability the service reports for the change.
            return finish(out, "Restored normal battery charging via " + std::string(badgeLabel(capability)) + ".", 0);
        }
        if (mode == "pause") {
            auto smc = makeSMC();
            const auto capability =
                BatteryChargeControlService::applyDirect(ChargeControlAction::pause, std::nullopt, *smc);
            return finish(out, "Paused battery charging via " + std::string(badgeLabel(capability)) + ".", 0);
        }
        if (mode == "limit") {
            // Only a whole integer passes, so 80.5 is refused, unlike the fan values. The limit
            // must lie within 50…95.
            const auto limit = integerArgument(args);
            if (!limit || *limit < 50 || *limit > 95) {
                return finish(err, "Error: provide a valid charge limit percentage (50–95).", 2);
            }
            auto smc = makeSMC();
            // A limit is applied through the pause action with the limit attached; allow and pause
            // pass no limit.
            const auto capability = BatteryChargeControlService::applyDirect(ChargeControlAction::pause, *limit, *smc);
            return finish(out,
                          "Applied battery charge limit (" + std::to_string(*limit) + "%) via " +
                              std::string(badgeLabel(capability)) + ".",
                          0);
        }
    } catch (const ChargeControlError& error) {
        return finish(err, "Error: " + error.description(), 1);
    }
    // Unknown modes are a usage error with status 2, reported after the try block.
    return finish(err, "Unknown --set-charge mode '" + mode + "'. Expected allow | pause | limit.", 2);
}

}  // namespace vexo
