/*
 * Turns each snapshot into automation events. `test` checks one rule's trigger against the
 * snapshot and builds its English and Turkish condition texts. `evaluate` runs every enabled rule
 * through `test`, then applies the sustained and cooldown timing kept in two maps under one mutex.
 * A rule's sustained start stays in `conditionStartedAt_` only while its condition keeps holding,
 * and its last firing stays in `lastTriggeredAt_`; `reset` empties both maps. `runAppleShortcut`
 * is outside this path: it only checks a name and hands it to a detached process launcher.
 */
#include "VexoKesraCore/Services/AutomationRuleEngine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string_view>

#include "VexoKesraCore/Readers/ReaderText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {
namespace {

/// Whether a rule's trigger holds on a snapshot, with the condition as the event texts show it.
struct Condition {
    // A default-constructed Condition does not hold and has empty texts, so `return {}` below
    // means the trigger is not met.
    bool holds = false;
    std::string textEN;
    std::string textTR;
};

Condition heldWith(std::string textEN, std::string textTR) {
    return Condition{.holds = true, .textEN = std::move(textEN), .textTR = std::move(textTR)};
}

/// A threshold as a whole number with its fraction dropped ("20" for 20.7). Not a number and the
/// infinities read "nan", "inf" and "-inf"; values past the integer range keep all their digits.
std::string wholeThreshold(double threshold) {
    // Printing the truncated value stops "%.0f" from rounding up: 20.7 prints "20", not "21".
    return CLocaleFormat::printf("%.0f", std::trunc(threshold) + 0.0);  // + 0.0 turns −0 into 0
}

// A machine with `hasBattery` false never counts as on battery, so both battery triggers stay off
// there.
bool onBattery(const BatterySnapshot& battery) {
    return battery.hasBattery && !battery.isPluggedIn;
}

Condition test(const AutomationRule& rule, const SystemKesraSnapshot& snapshot) {
    const double threshold = rule.threshold;
    switch (rule.trigger) {
        case AutomationTriggerKind::highCPUTemperature: {
            const auto headline = snapshot.thermal.headlineCelsius();
            // The negated comparison also rejects a NaN reading or threshold, because every
            // comparison with NaN is false. A missing headline temperature never fires either.
            if (!headline || !(*headline >= threshold)) return {};
            const std::string text = CLocaleFormat::printf("CPU %.1f°C ≥ %.0f°C", *headline, threshold);
            return heldWith(text, text);
        }
        case AutomationTriggerKind::highCPUUsage: {
            const double load = snapshot.cpu.totalPercent();
            if (!(load >= threshold)) return {};
            // The Turkish text puts the percent sign before the number ("%85"), which is why "%%"
            // comes ahead of each value in the second format.
            return heldWith(CLocaleFormat::printf("CPU %.0f%% ≥ %.0f%%", load, threshold),
                            CLocaleFormat::printf("CPU %%%.0f ≥ %%%.0f", load, threshold));
        }
        case AutomationTriggerKind::highMemoryUsage: {
            const double used = snapshot.memory.usedPercent();
            if (!(used >= threshold)) return {};
            return heldWith(CLocaleFormat::printf("RAM %.0f%% ≥ %.0f%%", used, threshold),
                            CLocaleFormat::printf("RAM %%%.0f ≥ %%%.0f", used, threshold));
        }
        case AutomationTriggerKind::lowBattery: {
            const BatterySnapshot& battery = snapshot.battery;
            // An integer charge is compared with a threshold that may have a fraction: with a
            // threshold of 20.5, a charge of 20 fires and 21 does not.
            if (!onBattery(battery) || !(static_cast<double>(battery.chargePercent) <= threshold)) return {};
            const std::string charge = std::to_string(battery.chargePercent);
            const std::string limit = wholeThreshold(threshold);
            return heldWith("Battery " + charge + "% ≤ " + limit + "%", "Pil %" + charge + " ≤ %" + limit);
        }
        case AutomationTriggerKind::thermalThrottling: {
            const SystemThermalState state = snapshot.thermal.systemState;
            // Only the serious and critical states fire; every other state passes.
            if (state != SystemThermalState::serious && state != SystemThermalState::critical) return {};
            return heldWith("Thermal state " + std::string(titleEN(state)),
                            "Termal durum " + std::string(titleTR(state)));
        }
        case AutomationTriggerKind::sleepBlockerOnBattery: {
            if (!onBattery(snapshot.battery)) return {};
            const auto& assertions = snapshot.powerAssertions;
            const auto blocksSleep = [](const PowerAssertionEntry& entry) { return entry.preventsSystemSleep; };
            const auto first = std::find_if(assertions.begin(), assertions.end(), blocksSleep);
            if (first == assertions.end()) return {};
            // Counting from the first blocker gives the total, since no earlier entry blocks
            // sleep. The name shown is the first blocker's.
            const std::string count = std::to_string(std::count_if(first, assertions.end(), blocksSleep));
            // The event's text is shown as it is (toast, rule card): the name goes in printable.
            const std::string name = ForeignText::printable(first->processName);
            return heldWith(count + " sleep blocker(s) on battery (" + name + ")",
                            "Pilde " + count + " uyku engelleyici (" + name + ")");
        }
    }
    return {};
}

}  // namespace

std::vector<AutomationExecutionEvent> AutomationRuleEngine::evaluate(const SystemKesraSnapshot& snapshot,
                                                                     SteadyTime sampledAt,
                                                                     const AutomationSettings& settings) {
    // The mutex covers both maps for the whole pass, so concurrent `evaluate` and `reset` calls
    // never see a half-updated timer.
    std::lock_guard guard(lock_);
    if (!settings.isEnabled) {
        // Only the sustained timers are dropped here, so a rule that runs again later still
        // honours the cooldown from its last firing.
        conditionStartedAt_.clear();
        return {};
    }

    std::set<UUID> enabledRules;
    for (const AutomationRule& rule : settings.rules) {
        if (rule.isEnabled) enabledRules.insert(rule.id);
    }
    // Timers of rules that were removed or disabled are dropped, so re-enabling a rule starts its
    // sustained time from zero.
    std::erase_if(conditionStartedAt_, [&](const auto& entry) { return !enabledRules.contains(entry.first); });

    std::vector<AutomationExecutionEvent> events;
    for (const AutomationRule& rule : settings.rules) {
        if (!rule.isEnabled) continue;
        Condition condition = test(rule, snapshot);
        if (!condition.holds) {
            // One sample on which the condition fails breaks the run, and the next holding sample
            // starts the sustained time over.
            conditionStartedAt_.erase(rule.id);
            continue;
        }
        // try_emplace keeps an existing start time and records `sampledAt` only on the first
        // holding sample. Example: with sustained 30 s and the condition held from t=0, the rule
        // waits at t=10 (10 < 30) and passes at t=30.
        const SteadyTime startedAt = conditionStartedAt_.try_emplace(rule.id, sampledAt).first->second;
        if (secondsBetween(startedAt, sampledAt) < rule.sustainedSeconds) continue;
        const auto lastFiring = lastTriggeredAt_.find(rule.id);
        // A rule that has never fired has no entry here, so it skips the cooldown check.
        if (lastFiring != lastTriggeredAt_.end() &&
            secondsBetween(lastFiring->second, sampledAt) < rule.cooldownSeconds) {
            continue;
        }

        lastTriggeredAt_[rule.id] = sampledAt;
        // Restarting the sustained timer at each firing means a condition that keeps holding fires
        // again only after another full sustained time and the cooldown. Example: with sustained
        // 30, cooldown 60 and a firing at t=30, it is blocked at t=60 by the cooldown and can next
        // fire at t=90.
        conditionStartedAt_[rule.id] = sampledAt;
        events.push_back(AutomationExecutionEvent{
            .id = UUID::random(),
            .timestamp = snapshot.timestamp,
            .ruleID = rule.id,
            .ruleName = rule.name,
            .messageEN = rule.name + ": " + condition.textEN + " → " + rule.action.title(false),
            .messageTR = rule.name + ": " + condition.textTR + " → " + rule.action.title(true),
            .action = rule.action,
        });
    }
    return events;
}

void AutomationRuleEngine::reset() {
    std::lock_guard guard(lock_);
    conditionStartedAt_.clear();
    lastTriggeredAt_.clear();
}

bool AutomationRuleEngine::runAppleShortcut(const std::string& name, const MachineFacilities& machine) {
    return runAppleShortcut(name, *machine.detachedProcesses);
}

bool AutomationRuleEngine::runAppleShortcut(const std::string& name, platform::DetachedProcessLauncher& launcher) {
    const std::string_view trimmed = ReaderText::trimWhitespaceAndNewlines(name);
    // Length is counted in graphemes, not bytes, so accented letters or emoji each count as one
    // character against the limit.
    if (trimmed.empty() || Graphemes::count(trimmed) > longestShortcutName) return false;
    // Trimming removes whitespace only at the edges, so this check catches a line feed or NUL
    // inside the name.
    if (trimmed.find('\n') != std::string_view::npos || trimmed.find('\0') != std::string_view::npos) return false;
    // The name is passed as a single argument after "run", so spaces in it need no quoting.
    return launcher.launch(shortcutsToolPath, {"run", std::string(trimmed)});
}

}  // namespace vexo
