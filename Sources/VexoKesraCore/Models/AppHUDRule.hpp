#pragma once

#include <string>

#include "VexoKesraCore/Models/AppHUDRuleAction.hpp"
#include "VexoKesraCore/Models/TextLengthLimit.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// One app-aware HUD rule: the application by display name and bundle identifier, and what
/// to do while it is frontmost.
struct AppHUDRule {
    /// An application's name as a menu shows it; 100 characters hold any, typed or reported.
    static constexpr TextLengthLimit appNameLimit{100};
    /// The identifier the desktop reports (a window's class): 255 characters, the longest a
    /// desktop entry's file or a bus name can be, keep every real one whole.
    static constexpr TextLengthLimit bundleIdentifierLimit{255};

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
