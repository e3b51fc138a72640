/*
 * Supplies the automation rule limit message, three starter rules and the JSON coding of the
 * automation settings.
 */
#include "VexoKesraCore/Models/AutomationSettings.hpp"

#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

#include <string>

namespace vexo {

std::string AutomationSettings::fullText(VexoLanguage language) {
    // The limit is formatted from `maxRules`, so both languages show the current number.
    const std::string most = std::to_string(maxRules);
    return vexoText("At most " + most + " automation rules can be kept; remove one to add another.",
                    "En fazla " + most + " otomasyon kuralı tutulabilir; yenisini eklemek için birini silin.",
                    language);
}

std::vector<AutomationRule> AutomationSettings::recommendedStarterRules() {
    // The rules go through `make`, but each given sustain and cooldown is already at or above its
    // floor and stays as written. The battery rule fires at 20 percent after 10 seconds. The sleep
    // blocker rule's threshold of 1 is the default for a trigger without a numeric threshold.
    return {
        AutomationRule::make(UUID::random(), "Thermal Turbo Alert (>92°C)", true,
                             AutomationTriggerKind::highCPUTemperature, 92, 20, 180,
                             AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch)),
        AutomationRule::make(UUID::random(), "Low Battery Eco Mode (<20%)", true, AutomationTriggerKind::lowBattery, 20,
                             10, 600, AutomationActionKind::enableEcoMode()),
        AutomationRule::make(UUID::random(), "Backpack Sleep-Blocker Guard", true,
                             AutomationTriggerKind::sleepBlockerOnBattery, 1, 60, 600,
                             AutomationActionKind::notifyOnly()),
    };
}

Json JSONCoder<AutomationSettings>::encode(const AutomationSettings& v) {
    return JSONObjectWriter().field("isEnabled", v.isEnabled).field("rules", v.rules).take();
}

// Rules are decoded as stored, with no check against `maxRules` and no cutting to text limits.
AutomationSettings JSONCoder<AutomationSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return AutomationSettings{
        .isEnabled = r.required<bool>("isEnabled"),
        .rules = r.required<std::vector<AutomationRule>>("rules"),
    };
}

}  // namespace vexo
