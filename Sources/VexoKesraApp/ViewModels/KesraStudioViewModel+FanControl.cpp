// Fan mode commands: the stored mode applied through the fan tool with administrator rights.

#include <exception>
#include <thread>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Services/FanControlService.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

void KesraStudioViewModel::runElevated(std::function<void()> job) {
    // An injected runner is used when set. Otherwise the job runs on its own detached thread.
    if (runElevated_) {
        runElevated_(std::move(job));
    } else {
        // The job holds only copies and the main queue: it may outlive the view model.
        std::thread(std::move(job)).detach();
    }
}

std::optional<double> KesraStudioViewModel::fanTargetPercent(FanControlMode mode) const {
    // Automatic mode has no target percent. Fixed modes take fixedPercent, and only the custom
    // curve is evaluated below.
    if (mode == FanControlMode::auto_) return std::nullopt;
    if (mode != FanControlMode::customCurve) return fixedPercent(mode);
    // The curve is evaluated once, at the temperature of the latest snapshot.
    FanControlSettings settings = config_.fanControl;
    settings.mode = mode;
    // Without a headline temperature the curve is read at 60 °C; if it gives no percent, 55 is
    // used.
    return settings.targetPercent(snapshot_.thermal.headlineCelsius().value_or(60.0)).value_or(55.0);
}

void KesraStudioViewModel::applyFanControlMode(FanControlMode mode) {
    // One request at a time; presses while a request is being applied are ignored.
    if (isApplyingFanControl_) return;
    // The mode is stored before the fans are touched, and stays stored if the request fails.
    updateConfig([mode](KesraAppConfiguration& config) { config.fanControl.mode = mode; });
    // The target is computed after the mode is stored, from the latest snapshot, and the same
    // value is sent, logged and reported.
    const std::optional<double> target = fanTargetPercent(mode);
    assign(isApplyingFanControl_, true);
    assign(lastFanControlMessage_, std::optional<std::string>());
    logger_->log(VexoLogLevel::info, "fan-control",
                 "Applying fan mode " + std::string(rawValue(mode)) +
                     " (targetPct=" + (target ? CLocaleFormat::fixed(*target, 0) + "%" : std::string("auto")) + ")");

    auto apply = applyFanElevated_;
    if (!apply) {
        apply = [machine = machineShared()](std::optional<double> percent) {
            FanControlService::applyElevated(percent, *machine);
        };
    }
    // An exception on the background thread is caught there and carried back as text, so it never
    // escapes the detached thread.
    runElevated([apply = std::move(apply), queue = mainQueue_, alive = alive_, this, mode, target] {
        std::optional<std::string> failure;
        try {
            apply(target);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        queue->post([alive, this, mode, target, failure] {
            if (!*alive) return;
            assign(isApplyingFanControl_, false);
            if (failure) {
                assign(lastFanControlMessage_, failure);
                showToast(*failure, true);
                logger_->log(VexoLogLevel::warn, "fan-control", "Fan control aborted/failed: " + *failure);
                return;
            }
            std::string message;
            // No target means the fans were handed back to automatic control.
            if (!target) {
                message = vexoText("Fans restored to macOS Automatic control",
                                   "Fanlar macOS Otomatik kontrolüne döndürüldü", language_);
            } else {
                // The toast rounds the target to an integer, while the log line above formats it
                // with zero decimals.
                const std::string percent = CLocaleFormat::roundedInteger(*target);
                message = vexoText("Fan target applied: " + std::string(titleEN(mode)) + " (" + percent + "%)",
                                   "Fan hedefi uygulandı: " + std::string(titleTR(mode)) + " (%" + percent + ")",
                                   language_);
            }
            assign(lastFanControlMessage_, std::optional<std::string>(message));
            showToast(message, false);
            // Samples at once so the fan readings reflect the new mode.
            sampleNow();
        });
    });
}

}  // namespace vexo
