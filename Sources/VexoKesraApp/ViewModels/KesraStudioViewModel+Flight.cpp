// Flight recording and automation rule commands.
// (The rules are evaluated, and their actions carried out, with every recorded sample.)

#include <algorithm>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

void KesraStudioViewModel::startFlightRecording(const std::string& label) {
    // The recorder is started first so that liveState() already describes the new run. The label
    // that is logged and toasted comes from that live state, not straight from the argument.
    flightRecorder_->start(label, clock_.now());
    assign(flightLiveState_, flightRecorder_->liveState());
    const std::string& started = flightLiveState_.label;
    logger_->log(VexoLogLevel::info, "flight-recorder", "Flight recording started: " + started);
    showToast(vexoText("Flight Recording started: " + started, "Görev kaydı başlatıldı: " + started, language_), false);
}

void KesraStudioViewModel::stopFlightRecording() {
    // The live state and the run list are refreshed before the early return, so the view goes idle
    // even when stop() yields no run.
    const auto run = flightRecorder_->stop(steadyNow());
    assign(flightLiveState_, FlightRecordingLiveState::idle());
    assign(flightRuns_, flightRecorder_->allRuns());
    // Without a finished run, nothing is logged or toasted and no save result is reported.
    if (!run) return;
    // A run that could not be written is told as such (logged and toasted), never as saved.
    const auto failure = flightRecordingsFailure();
    if (!failure) {
        logger_->log(VexoLogLevel::info, "flight-recorder",
                     "Flight recording saved: " + run->label + " (" +
                         std::to_string(static_cast<long long>(run->durationSeconds)) + "s)");
        const std::string duration = VexoByteFormatter::formatDuration(run->durationSeconds);
        showToast(vexoText("Saved recording: " + run->label + " (" + duration + ")",
                           "Kayıt saklandı: " + run->label + " (" + duration + ")", language_),
                  false);
    }
    // Passed as asked, so a failure is toasted even when its reason matches the one already
    // recorded. A success after an earlier failure logs that it saved again and clears the
    // failure.
    reportSave(flightRecordingsSave_, failure, true);
}

void KesraStudioViewModel::deleteFlightRun(const UUID& id) {
    flightRecorder_->deleteRun(id);
    assign(flightRuns_, flightRecorder_->allRuns());
    // Not asked: a failure whose reason matches the last recorded one is not told again, unless
    // the report tells every failure.
    reportSave(flightRecordingsSave_, flightRecordingsFailure());
}

void KesraStudioViewModel::clearAllFlightRuns() {
    flightRecorder_->clearAll();
    assign(flightLiveState_, FlightRecordingLiveState::idle());
    assign(flightRuns_, std::vector<FlightRecordingRun>{});
    showToast(vexoText("Cleared flight recordings", "Görev kayıtları temizlendi", language_), false);
}

void KesraStudioViewModel::loadRecommendedAutomationRules() {
    // Works on a copy, so the settings stay untouched when every starter is refused.
    auto rules = config_.automation.rules;
    int added = 0;
    bool refused = false;
    for (auto& starter : AutomationSettings::recommendedStarterRules()) {
        // Starters are matched by name only. A starter whose name is already listed is skipped, so
        // loading twice adds nothing the second time.
        const bool present = std::any_of(rules.begin(), rules.end(),
                                         [&](const AutomationRule& rule) { return rule.name == starter.name; });
        if (present) continue;
        // Adding stops at the first starter that would pass maxRules. For example, with maxRules
        // 20, 18 rules and four new starters, two are added and the rest are refused.
        if (rules.size() >= AutomationSettings::maxRules) {
            refused = true;
            break;
        }
        rules.push_back(std::move(starter));
        ++added;
    }
    // A full list takes none: refused as any other add at the most is.
    if (refused && added == 0) {
        showToast(AutomationSettings::fullText(language_), true);
        return;
    }
    // Two separate updates: the new list is committed, then automation is switched on. Both run
    // even when every starter was already present, so the toast can report 0 while automation is
    // still enabled.
    updateConfig([&rules](KesraAppConfiguration& config) { config.automation.rules = std::move(rules); });
    updateConfig([](KesraAppConfiguration& config) { config.automation.isEnabled = true; });
    const std::string count = std::to_string(added);
    showToast(vexoText("Loaded " + count + " recommended automation rule(s)",
                       count + " önerilen otomasyon kuralı eklendi", language_),
              false);
}

void KesraStudioViewModel::addAutomationRule(AutomationRule rule) {
    // The limit is checked against the stored list before the rule is fitted, so a full list
    // refuses any rule.
    if (config_.automation.rules.size() >= AutomationSettings::maxRules) {
        showToast(AutomationSettings::fullText(language_), true);
        return;
    }
    // The name is read after fittedToLimits, so the toast shows the name as it is stored.
    rule = rule.fittedToLimits();
    const std::string name = rule.name;
    updateConfig([&rule](KesraAppConfiguration& config) { config.automation.rules.push_back(std::move(rule)); });
    updateConfig([](KesraAppConfiguration& config) { config.automation.isEnabled = true; });
    showToast(vexoText("Automation rule added: " + name, "Otomasyon kuralı eklendi: " + name, language_), false);
}

void KesraStudioViewModel::toggleAutomationRule(const UUID& id) {
    const auto& rules = config_.automation.rules;
    // The rule is found by id in the current settings and changed by index in updateConfig's copy
    // of those same settings, so the index is valid there. An unknown id changes nothing.
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const AutomationRule& rule) { return rule.id == id; });
    if (found == rules.end()) return;
    const auto index = static_cast<std::size_t>(found - rules.begin());
    updateConfig([index](KesraAppConfiguration& config) {
        config.automation.rules[index].isEnabled = !config.automation.rules[index].isEnabled;
    });
}

void KesraStudioViewModel::removeAutomationRule(const UUID& id) {
    updateConfig([&id](KesraAppConfiguration& config) {
        // Every rule with this id is removed. When none matches, the edited copy equals the stored
        // settings and setConfig runs no change handling.
        std::erase_if(config.automation.rules, [&](const AutomationRule& rule) { return rule.id == id; });
    });
}

}  // namespace vexo
