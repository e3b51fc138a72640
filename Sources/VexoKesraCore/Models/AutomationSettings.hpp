#pragma once

#include <vector>

#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The automation master switch and the user's rules, in the order they were added.
struct AutomationSettings {
    bool isEnabled;
    std::vector<AutomationRule> rules;

    /// Three enabled starter rules with stable names and new identifiers on every call.
    static std::vector<AutomationRule> recommendedStarterRules();

    bool operator==(const AutomationSettings&) const = default;
};

/// Both keys are required on reading, and every rule must be complete.
template <>
struct JSONCoder<AutomationSettings> {
    static Json encode(const AutomationSettings& value);
    static AutomationSettings decode(const Json& json);
};

}  // namespace vexo
