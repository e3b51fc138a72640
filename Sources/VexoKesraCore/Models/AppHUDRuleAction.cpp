/*
 * Reads an app rule action's preset and title, and converts the action to and from the keyed JSON
 * form that `KeyedEnumJSON` writes.
 */
#include "VexoKesraCore/Models/AppHUDRuleAction.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKesraCore/Models/KeyedEnumJSON.hpp"

namespace vexo {

std::optional<HUDPreset> AppHUDRuleAction::preset() const {
    // `get_if` returns null unless the variant holds `ApplyPreset`, so `HideHUD` falls through to
    // none.
    if (const auto* apply = std::get_if<ApplyPreset>(&value)) return apply->preset;
    return std::nullopt;
}

std::string_view AppHUDRuleAction::title(bool isTurkish) const {
    if (const auto* apply = std::get_if<ApplyPreset>(&value)) {
        return isTurkish ? titleTR(apply->preset) : titleEN(apply->preset);
    }
    // This is the only case left once `ApplyPreset` is handled, so it serves `HideHUD`.
    return isTurkish ? "HUD'ı Gizle" : "Hide HUD";
}

Json JSONCoder<AppHUDRuleAction>::encode(const AppHUDRuleAction& v) {
    if (const auto* apply = std::get_if<AppHUDRuleAction::ApplyPreset>(&v.value)) {
        return KeyedEnumJSON::write("applyPreset", toJSON(apply->preset));
    }
    return KeyedEnumJSON::write("hideHUD");
}

AppHUDRuleAction JSONCoder<AppHUDRuleAction>::decode(const Json& json) {
    // Only these two names are passed to `read`. Any found name other than "applyPreset" becomes
    // `hideHUD`, so a new case needs both this list and a branch.
    const auto found = KeyedEnumJSON::read(json, {"applyPreset", "hideHUD"});
    if (found.name == "applyPreset") return AppHUDRuleAction::applyPreset(KeyedEnumJSON::payload<HUDPreset>(found));
    return AppHUDRuleAction::hideHUD();
}

}  // namespace vexo
