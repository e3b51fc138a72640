/*
 * Builds automation rules with clamped timing, cuts their texts to the stored limits, and converts
 * rules to and from JSON. `make` and `fittedToLimits` are the two places where values are
 * adjusted; decoding changes none.
 */
#include "VexoKesraCore/Models/AutomationRule.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <cmath>

namespace vexo {

AutomationRule AutomationRule::make(UUID id, std::string name, bool isEnabled, AutomationTriggerKind trigger,
                                    double threshold, double sustainedSeconds, double cooldownSeconds,
                                    AutomationActionKind action) {
    // The `isnan` checks are needed because every comparison with NaN is false, so NaN would pass
    // `< 0` and `< 15` untouched. For example, sustained -5 becomes 0, cooldown 10 becomes 15 and
    // cooldown 180 stays 180.
    return AutomationRule{
        .id = id,
        .name = std::move(name),
        .isEnabled = isEnabled,
        .trigger = trigger,
        .threshold = threshold,
        .sustainedSeconds = (std::isnan(sustainedSeconds) || sustainedSeconds < 0) ? 0.0 : sustainedSeconds,
        .cooldownSeconds = (std::isnan(cooldownSeconds) || cooldownSeconds < 15) ? 15.0 : cooldownSeconds,
        .action = std::move(action),
    };
}

// The copy is returned and `*this` is left as it was; threshold and timing are not touched.
AutomationRule AutomationRule::fittedToLimits() const {
    AutomationRule rule = *this;
    rule.name = nameLimit.fitted(rule.name);
    // Only `RunShortcut` carries text, so the other action cases pass through unchanged.
    if (auto* shortcut = std::get_if<AutomationActionKind::RunShortcut>(&rule.action.value)) {
        shortcut->name = AutomationActionKind::shortcutNameLimit.fitted(shortcut->name);
    }
    return rule;
}

// Every field is written, including the threshold of triggers that do not use one, so a rule reads
// back equal.
Json JSONCoder<AutomationRule>::encode(const AutomationRule& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("name", v.name)
        .field("isEnabled", v.isEnabled)
        .field("trigger", v.trigger)
        .field("threshold", v.threshold)
        .field("sustainedSeconds", v.sustainedSeconds)
        .field("cooldownSeconds", v.cooldownSeconds)
        .field("action", v.action)
        .take();
}

AutomationRule JSONCoder<AutomationRule>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return AutomationRule{
        .id = r.required<UUID>("id"),
        .name = r.required<std::string>("name"),
        .isEnabled = r.required<bool>("isEnabled"),
        .trigger = r.required<AutomationTriggerKind>("trigger"),
        .threshold = r.required<double>("threshold"),
        .sustainedSeconds = r.required<double>("sustainedSeconds"),
        .cooldownSeconds = r.required<double>("cooldownSeconds"),
        .action = r.required<AutomationActionKind>("action"),
    };
}

}  // namespace vexo
