#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The automation master switch and the user's rules, in the order they were added.
struct AutomationSettings {
    /// The most rules the user can keep. Every rule is tested on every sample and listed in
    /// full on its card; 50 leave room for every condition and action many times over.
    static constexpr std::size_t maxRules = 50;
    /// What the editor says once `maxRules` are kept.
    static std::string fullText(VexoLanguage language);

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
