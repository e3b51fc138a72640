/*
 * Converts one app-aware HUD rule to and from a JSON object, with the action nested in its keyed
 * form.
 */
#include "VexoKesraCore/Models/AppHUDRule.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<AppHUDRule>::encode(const AppHUDRule& v) {
    return JSONObjectWriter()
        .field("id", v.id)
        .field("appName", v.appName)
        .field("bundleIdentifier", v.bundleIdentifier)
        .field("action", v.action)
        .field("isEnabled", v.isEnabled)
        .take();
}

// Names are not cut to their text limits here; a stored name longer than `appNameLimit` is read
// back whole.
AppHUDRule JSONCoder<AppHUDRule>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return AppHUDRule{
        .id = r.required<UUID>("id"),
        .appName = r.required<std::string>("appName"),
        .bundleIdentifier = r.required<std::string>("bundleIdentifier"),
        .action = r.required<AppHUDRuleAction>("action"),
        .isEnabled = r.required<bool>("isEnabled"),
    };
}

}  // namespace vexo
