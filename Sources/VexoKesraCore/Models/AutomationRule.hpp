#pragma once

#include <string>

#include "VexoKesraCore/Models/AutomationActionKind.hpp"
#include "VexoKesraCore/Models/AutomationTriggerKind.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One automation rule: a trigger with its threshold, how long the condition must hold, the
/// least time between two firings, and the action.
struct AutomationRule {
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

    bool operator==(const AutomationRule&) const = default;
};

/// All eight keys are required on reading.
template <>
struct JSONCoder<AutomationRule> {
    static Json encode(const AutomationRule& value);
    static AutomationRule decode(const Json& json);
};

}  // namespace vexo
