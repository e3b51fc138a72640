/*
 * Builds a joined identity for a budget warning, tests its severity without regard to case, and
 * maps its four fields to JSON.
 */
#include "VexoKit/Cloud/VexoBudgetWarning.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

std::string VexoBudgetWarning::id() const {
    // An absent app and an empty app give the same id.
    return kind + "|" + severity + "|" + app.value_or("") + "|" + message;
}

bool VexoBudgetWarning::isCritical() const {
    // "Critical" and "CRITICAL" both count as critical.
    return UnicodeText::lowercased(severity) == "critical";
}

Json JSONCoder<VexoBudgetWarning>::encode(const VexoBudgetWarning& v) {
    return JSONObjectWriter()
        .field("kind", v.kind)
        .field("severity", v.severity)
        .field("app", v.app)
        .field("message", v.message)
        .take();
}

VexoBudgetWarning JSONCoder<VexoBudgetWarning>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.required<std::string>("kind"), r.required<std::string>("severity"), r.optional<std::string>("app"),
            r.required<std::string>("message")};
}

}  // namespace vexo
