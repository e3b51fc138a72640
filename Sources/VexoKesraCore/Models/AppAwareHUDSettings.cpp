/*
 * Supplies the app-aware HUD limit message, a starter rule list and the JSON coding of the
 * settings. Unlike alert settings, decoding has no defaults to fall back on.
 */
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

#include <string>

namespace vexo {

std::string AppAwareHUDSettings::fullText(VexoLanguage language) {
    // The number in the message is taken from `maxRules`, so the English and Turkish texts follow
    // any change to the limit.
    const std::string most = std::to_string(maxRules);
    return vexoText("At most " + most + " app rules can be kept; remove one to add another.",
                    "En fazla " + most + " uygulama kuralı tutulabilir; yenisini eklemek için birini silin.", language);
}

std::vector<AppHUDRule> AppAwareHUDSettings::recommendedStarterRules() {
    // Every rule built here is enabled, applies a preset and gets a fresh random identifier, so
    // two calls never return equal lists.
    auto rule = [](const char* appName, const char* bundleIdentifier, HUDPreset preset) {
        return AppHUDRule{UUID::random(), appName, bundleIdentifier, AppHUDRuleAction::applyPreset(preset), true};
    };
    // Three developer tools get the developer preset, two render or model tools get the GPU watch
    // preset, and two browsers get the minimal top bar preset.
    return {
        rule("Xcode", "com.apple.dt.Xcode", HUDPreset::developerPro),
        rule("Cursor", "com.todesktop.230313mzl4w4u92", HUDPreset::developerPro),
        rule("Terminal", "com.apple.Terminal", HUDPreset::developerPro),
        rule("Blender", "org.blenderfoundation.blender", HUDPreset::gpuRenderWatch),
        rule("LM Studio", "ai.elementlabs.lmstudio", HUDPreset::gpuRenderWatch),
        rule("Safari", "com.apple.Safari", HUDPreset::minimalistTopBar),
        rule("Google Chrome", "com.google.Chrome", HUDPreset::minimalistTopBar),
    };
}

Json JSONCoder<AppAwareHUDSettings>::encode(const AppAwareHUDSettings& v) {
    return JSONObjectWriter().field("isEnabled", v.isEnabled).field("rules", v.rules).take();
}

// Both keys go through `required`, so a record missing either key or holding a malformed rule
// cannot be read as settings.
AppAwareHUDSettings JSONCoder<AppAwareHUDSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return AppAwareHUDSettings{
        .isEnabled = r.required<bool>("isEnabled"),
        .rules = r.required<std::vector<AppHUDRule>>("rules"),
    };
}

}  // namespace vexo
