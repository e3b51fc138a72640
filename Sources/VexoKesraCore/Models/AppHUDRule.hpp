#pragma once

#include <string>

#include "VexoKesraCore/Models/AppHUDRuleAction.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One app-aware HUD rule: the application by display name and bundle identifier, and what
/// to do while it is frontmost.
struct AppHUDRule {
    UUID id;
    std::string appName;
    std::string bundleIdentifier;
    AppHUDRuleAction action;
    bool isEnabled;

    bool operator==(const AppHUDRule&) const = default;
};

/// All five keys are required on reading.
template <>
struct JSONCoder<AppHUDRule> {
    static Json encode(const AppHUDRule& value);
    static AppHUDRule decode(const Json& json);
};

}  // namespace vexo
