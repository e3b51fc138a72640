#pragma once

#include <string>

#include "VexoKesraCore/Models/AutomationActionKind.hpp"
#include "VexoKesraCore/Models/AutomationTriggerKind.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One automation rule: a trigger with its threshold, how long the condition must hold, the
/// least time between two firings, and the action.
struct AutomationRule {
    /// A name is shown on one line of the rule list and begins every firing's toast and log
    /// line: 100 characters name any rule and still fit there.
    static constexpr TextLengthLimit nameLimit{100};

    UUID id;
    std::string name;
    bool isEnabled;
    AutomationTriggerKind trigger;
    /// In the unit of the trigger's `unitLabel`; unused by the triggers without threshold.
    double threshold;
    double sustainedSeconds;
    double cooldownSeconds;
    AutomationActionKind action;

    /// Builds a rule with `sustainedSeconds` at least 0 and `cooldownSeconds` at least 15
    /// (not a number gives 0 and 15). Aggregate construction, assignment and decoding take
    /// every value unchanged.
    static AutomationRule make(UUID id, std::string name, bool isEnabled, AutomationTriggerKind trigger,
                               double threshold, double sustainedSeconds, double cooldownSeconds,
                               AutomationActionKind action);

    /// This rule with its name and its shortcut's name cut to their limits (`nameLimit`,
    /// `AutomationActionKind::shortcutNameLimit`), as every rule the user adds is stored.
    AutomationRule fittedToLimits() const;

    bool operator==(const AutomationRule&) const = default;
};

/// All eight keys are required on reading.
template <>
struct JSONCoder<AutomationRule> {
    static Json encode(const AutomationRule& value);
    static AutomationRule decode(const Json& json);
};

}  // namespace vexo
