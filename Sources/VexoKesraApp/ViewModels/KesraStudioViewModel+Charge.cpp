// Charge commands: the user's pause or resume with administrator rights, and the top-up switch.
// (The automatic charge-limit advice runs with every recorded sample.)

#include <variant>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

void KesraStudioViewModel::applyHardwareChargeAction(ChargeControlAction action) {
    // One request at a time; presses while a request is being applied are ignored.
    if (isApplyingChargeControl_) return;
    // The limit is read now and captured, so the result message names the limit that was actually
    // sent.
    const std::int64_t limit = config_.chargeLimit.limitPercent;
    assign(isApplyingChargeControl_, true);
    assign(lastChargeControlMessage_, std::optional<std::string>());
    logger_->log(VexoLogLevel::info, "charge-limit",
                 "User requested SMC charge action: " + std::string(rawValue(action)) + " (limit " +
                     std::to_string(limit) + "%)");

    // An injected function is used when set. Otherwise the service is called with the machine from
    // machineShared(), which is captured by value into the background job.
    auto apply = applyChargeElevated_;
    if (!apply) {
        apply = [machine = machineShared()](ChargeControlAction chosen, std::optional<std::int64_t> percent) {
            return BatteryChargeControlService::applyWithElevation(chosen, percent, std::nullopt, *machine);
        };
    }
    runElevated([apply = std::move(apply), queue = mainQueue_, alive = alive_, this, action, limit] {
        // Only pause sends a percent; allow sends none.
        auto result = apply(action, action == ChargeControlAction::pause ? std::optional<std::int64_t>(limit)
                                                                          : std::nullopt);
        // The result is posted back to the main queue and dropped if the view model is gone. The
        // busy flag is cleared on both success and failure.
        queue->post([alive, this, action, limit, result = std::move(result)] {
            if (!*alive) return;
            assign(isApplyingChargeControl_, false);
            // The result holds either a ChargeControlError or the service's outcome text.
            if (const auto* error = std::get_if<ChargeControlError>(&result)) {
                const std::string description = error->description();
                assign(lastChargeControlMessage_, std::optional<std::string>(description));
                showToast(description, true);
                logger_->log(VexoLogLevel::warn, "charge-limit", "SMC charge control failed: " + description);
                return;
            }
            const std::string& outcome = std::get<std::string>(result);
            const std::string percent = std::to_string(limit);
            const std::string message =
                action == ChargeControlAction::pause
                    ? vexoText("Hardware charging paused (" + percent + "%) — " + outcome,
                               "Donanım şarjı duraklatıldı (%" + percent + ") — " + outcome, language_)
                    : vexoText("Normal battery charging restored — " + outcome,
                               "Normal pil şarjı yeniden açıldı — " + outcome, language_);
            assign(lastChargeControlMessage_, std::optional<std::string>(message));
            showToast(message, false);
            // Samples at once so the snapshot reflects the new charging state.
            sampleNow();
        });
    });
}

void KesraStudioViewModel::triggerTopUpToFull() {
    // Toggles the top-up flag in the stored configuration.
    updateConfig([](KesraAppConfiguration& config) {
        config.chargeLimit.topUpToFullActive = !config.chargeLimit.topUpToFullActive;
    });
    const bool active = config_.chargeLimit.topUpToFullActive;
    // Turning top-up on while hardware charging is paused resumes charging, and that request's own
    // message replaces the toast below. Turning top-up off sends nothing to the hardware.
    if (active && snapshot_.batteryCells.hardwareChargingPaused) {
        applyHardwareChargeAction(ChargeControlAction::allow);
        return;
    }
    const std::string limit = std::to_string(config_.chargeLimit.limitPercent);
    showToast(active ? vexoText("Top-Up to 100% enabled", "%100 Top-Up modu açıldı", language_)
                     : vexoText("Top-Up disabled — returning to " + limit + "% guard",
                                "Top-Up kapatıldı — %" + limit + " korumasına dönüldü", language_),
              false);
}

}  // namespace vexo
