#pragma once

#include <string>

#include "VexoKesraCore/Models/AutomationActionKind.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One firing of an automation rule. Kept in memory only; it has no JSON form.
struct AutomationExecutionEvent {
    /// New for every event.
    UUID id;
    /// Time of the sample on which the rule fired.
    Date timestamp;
    UUID ruleID;
    /// The rule's name when it fired.
    std::string ruleName;
    /// "<name>: <condition as measured> → <action title>", in English and in Turkish.
    std::string messageEN;
    std::string messageTR;
    AutomationActionKind action;

    bool operator==(const AutomationExecutionEvent&) const = default;
};

}  // namespace vexo
