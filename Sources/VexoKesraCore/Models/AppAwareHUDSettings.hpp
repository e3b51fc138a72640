#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/AppHUDRule.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// App-aware HUD rules: the switch and the rules, tried in list order.
struct AppAwareHUDSettings {
    /// The most rules the user can keep: one per application, and 100 are more applications
    /// than a desktop brings to the front in a working day.
    static constexpr std::size_t maxRules = 100;
    /// What the editor says once `maxRules` are kept.
    static std::string fullText(VexoLanguage language);

    bool isEnabled;
    std::vector<AppHUDRule> rules;

    /// Seven enabled rules for common applications, each with a new identifier.
    static std::vector<AppHUDRule> recommendedStarterRules();

    bool operator==(const AppAwareHUDSettings&) const = default;
};

/// Both keys are required on reading, and every rule must be complete.
template <>
struct JSONCoder<AppAwareHUDSettings> {
    static Json encode(const AppAwareHUDSettings& value);
    static AppAwareHUDSettings decode(const Json& json);
};

}  // namespace vexo
