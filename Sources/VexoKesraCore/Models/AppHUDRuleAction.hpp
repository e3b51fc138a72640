#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// What an app-aware rule does while its application is frontmost.
struct AppHUDRuleAction {
    struct ApplyPreset {
        HUDPreset preset;
        bool operator==(const ApplyPreset&) const = default;
    };
    struct HideHUD {
        bool operator==(const HideHUD&) const = default;
    };

    std::variant<ApplyPreset, HideHUD> value;

    static AppHUDRuleAction applyPreset(HUDPreset preset) { return {ApplyPreset{preset}}; }
    static AppHUDRuleAction hideHUD() { return {HideHUD{}}; }

    /// The preset of an `applyPreset` action; none for `hideHUD`.
    std::optional<HUDPreset> preset() const;
    bool isHideHUD() const { return std::holds_alternative<HideHUD>(value); }

    /// The preset's own title, or "Hide HUD" / "HUD'ı Gizle".
    std::string_view title(bool isTurkish) const;

    bool operator==(const AppHUDRuleAction&) const = default;
};

/// Keyed form: {"applyPreset": {"_0": "<preset>"}} or {"hideHUD": {}}.
template <>
struct JSONCoder<AppHUDRuleAction> {
    static Json encode(const AppHUDRuleAction& value);
    static AppHUDRuleAction decode(const Json& json);
};

}  // namespace vexo
