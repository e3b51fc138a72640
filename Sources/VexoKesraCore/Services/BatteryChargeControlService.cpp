/*
 * Decides and applies battery charge pausing. `evaluateDecision` maps the settings, battery state,
 * temperature and current paused flag to pause, allow or no change, and the apply functions carry
 * out that action. `applyWithElevation` first tries `applyDirect`, which writes through an SMC
 * client and throws when no register exists or the write is refused. If that fails, it runs the
 * command-line tool through an elevation runner with arguments from `elevatedArguments`. Errors of
 * the elevated path come back as values in the result variant, and no state is kept between calls.
 */
#include "VexoKesraCore/Services/BatteryChargeControlService.hpp"

#include <algorithm>
#include <limits>
#include <system_error>

#include "VexoKesraCore/Readers/ReaderText.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"
#include "VexoKit/Text/UTF8.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {
namespace {

// Clamping into int's range before the cast makes an out-of-range limit saturate rather than wrap:
// 5000000000 becomes 2147483647.
std::optional<int> narrowed(std::optional<std::int64_t> value) {
    if (!value) return std::nullopt;
    return static_cast<int>(
        std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ChargeControlDecision BatteryChargeControlService::evaluateDecision(const HardwareChargeLimitSettings& settings,
                                                                    const BatterySnapshot& battery,
                                                                    std::optional<double> batteryTempCelsius,
                                                                    bool currentlyPaused) {
    // Without a battery nothing is requested, even when charging is currently paused.
    if (!battery.hasBattery) return ChargeControlDecision::noChange();

    // A disabled limiter or an active top-up can only resume charging. When both apply, the reason
    // text names the top-up.
    if (!settings.isEnabled || settings.topUpToFullActive) {
        if (!currentlyPaused) return ChargeControlDecision::noChange();
        if (settings.topUpToFullActive) {
            return ChargeControlDecision::requestAllow("Top-Up to 100% requested", "%100 Top-Up etkinleştirildi");
        }
        return ChargeControlDecision::requestAllow("Hardware charge limit disabled", "Donanım şarj limiti kapatıldı");
    }

    // Heat protection is checked before the limit, so a hot battery is paused even below its
    // limit, and a missing temperature skips the check. Equality pauses: 45.0 °C against a maximum
    // of 45 triggers.
    if (settings.heatProtectionEnabled && batteryTempCelsius &&
        *batteryTempCelsius >= settings.heatProtectionMaxCelsius) {
        if (currentlyPaused) return ChargeControlDecision::noChange();
        return ChargeControlDecision::requestPause(
            CLocaleFormat::printf("Battery heat protection triggered (%.1f°C ≥ %.0f°C)", *batteryTempCelsius,
                                  settings.heatProtectionMaxCelsius),
            CLocaleFormat::printf("Pil ısı koruması devreye girdi (%.1f°C ≥ %.0f°C)", *batteryTempCelsius,
                                  settings.heatProtectionMaxCelsius));
    }

    const std::string charge = std::to_string(battery.chargePercent);
    // Reaching the limit exactly pauses: a charge of 80 against a limit of 80 does.
    if (battery.chargePercent >= settings.limitPercent) {
        if (currentlyPaused) return ChargeControlDecision::noChange();
        const std::string limit = std::to_string(settings.limitPercent);
        return ChargeControlDecision::requestPause("Charge limit reached (" + charge + "% ≥ " + limit + "%)",
                                                   "Şarj limitine ulaşıldı (%" + charge + " ≥ %" + limit + ")");
    }

    const std::int64_t floorPercent = settings.sailingResumePercent();
    // Between the floor and the limit the current state is kept, which stops charging from
    // toggling around the limit. Example with limit 80 and a floor of 75: at 78 a paused battery
    // stays paused and a charging one keeps charging, and only at 75 or below does a paused one
    // resume.
    if (battery.chargePercent <= floorPercent && currentlyPaused) {
        const std::string floor = std::to_string(floorPercent);
        return ChargeControlDecision::requestAllow(
            "Sailing floor reached (" + charge + "% ≤ " + floor + "%) — resuming charge",
            "Sailing alt sınırına inildi (%" + charge + " ≤ %" + floor + ") — şarj sürdürülüyor");
    }
    return ChargeControlDecision::noChange();
}

ChargeControlCapability BatteryChargeControlService::applyDirect(ChargeControlAction action,
                                                                 std::optional<std::int64_t> limitPercent,
                                                                 SMCClient& smc) {
    // Pause is sent as true and allow as false, and the limit goes over narrowed to int.
    const auto result = smc.setHardwareCharging(action == ChargeControlAction::pause, narrowed(limitPercent));
    // A coach-only capability means no writable charge register was found; this is reported before
    // the write result is looked at.
    if (result.capability == ChargeControlCapability::coachOnly) {
        throw ChargeControlError::chargeControl(ChargeControlError::codeNoChargeRegister,
                                                "No writable SMC battery charge register found on this Mac.");
    }
    if (!result.ok) {
        throw ChargeControlError::chargeControl(ChargeControlError::codeWriteDenied,
                                                "SMC write denied for " + std::string(badgeLabel(result.capability)) +
                                                    ". Administrator privileges required.");
    }
    return result.capability;
}

std::vector<std::string> BatteryChargeControlService::elevatedArguments(ChargeControlAction action,
                                                                        std::optional<std::int64_t> limitPercent) {
    if (action == ChargeControlAction::allow) return {"--set-charge", "allow"};
    if (!limitPercent) return {"--set-charge", "pause"};
    // Allow ignores the limit. The limit is clamped, so 40 is sent as "50" and 100 as "95".
    return {"--set-charge", "limit", std::to_string(std::clamp<std::int64_t>(*limitPercent, 50, 95))};
}

BatteryChargeControlService::ElevationResult BatteryChargeControlService::applyWithElevation(
    ChargeControlAction action, std::optional<std::int64_t> limitPercent,
    const std::optional<std::filesystem::path>& helperPath, const MachineFacilities& machine) {
    // The factory returns the machine's shared SMC client. The lambda holds `machine` by reference
    // and lives only for this synchronous call.
    return applyWithElevation(
        action, limitPercent, helperPath, [&machine] { return machine.smc; }, *machine.elevation);
}

BatteryChargeControlService::ElevationResult BatteryChargeControlService::applyWithElevation(
    ChargeControlAction action, std::optional<std::int64_t> limitPercent,
    const std::optional<std::filesystem::path>& helperPath, const SMCFactory& makeSMC,
    platform::ElevationRunner& runner) {
    // A std::exception from making the client or from the direct write sends control on to the
    // elevated path, and its message is dropped.
    try {
        auto smc = makeSMC();
        const auto capability = applyDirect(action, limitPercent, *smc);
        const char* verb = action == ChargeControlAction::pause ? "Paused charging via " : "Resumed charging via ";
        return std::string(verb) + std::string(badgeLabel(capability));
    } catch (const std::exception&) {
        // Without root the direct write is refused; the tool below asks for the rights.
    }

    const auto toolMissing = [] {
        return ChargeControlError::chargeControl(ChargeControlError::codeToolMissing,
                                                 "vexokesra-cli helper not found in app bundle.");
    };
    // An explicit helper path wins; the tool is searched for only when none is given.
    const std::optional<std::filesystem::path> located = helperPath ? helperPath : FanControlService::locateCLIHelper();
    if (!located || !FanControlService::isExecutableFile(*located)) return toolMissing();
    // pkexec looks a relative program up in its own PATH: hand it the absolute path.
    std::error_code error;
    const auto toolPath = std::filesystem::absolute(*located, error);
    // A failure to make the path absolute is reported as the same missing-tool error.
    if (error) return toolMissing();

    const auto outcome = runner.run(toolPath.string(), elevatedArguments(action, limitPercent));
    // When the tool never started there is no exit status, so the error carries the POSIX start
    // code and the system's message for it.
    if (!outcome.started()) {
        return ChargeControlError(std::string(ChargeControlError::posixDomainName), outcome.startError,
                                  std::system_category().message(outcome.startError));
    }
    if (outcome.exitStatus == 0) {
        // Output that is not valid UTF-8 is replaced by "OK" rather than passed on. Valid output
        // is trimmed, so output that is only whitespace becomes empty.
        if (!UTF8::isValid(outcome.standardOutput)) return std::string("OK");
        return std::string(ReaderText::trimWhitespaceAndNewlines(outcome.standardOutput));
    }
    // An unreadable or empty reason would leave the user with nothing to read.
    std::string reason = UTF8::isValid(outcome.standardError)
                             ? std::string(ReaderText::trimWhitespaceAndNewlines(outcome.standardError))
                             : "";
    if (reason.empty()) reason = "Authorization canceled or SMC write failed.";
    // The tool's exit status becomes the error code unchanged, so callers can tell its failures
    // apart by code.
    return ChargeControlError::chargeControl(outcome.exitStatus, std::move(reason));
}

}  // namespace vexo
