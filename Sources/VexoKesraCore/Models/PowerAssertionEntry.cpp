/*
 * Converts one power assertion entry to and from JSON, with one key per field named after the
 * field.
 */
#include "VexoKesraCore/Models/PowerAssertionEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<PowerAssertionEntry>::encode(const PowerAssertionEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("pid", value.pid)
        .field("processName", value.processName)
        .field("assertionType", value.assertionType)
        .field("assertionName", value.assertionName)
        .field("preventsSystemSleep", value.preventsSystemSleep)
        .field("preventsDisplaySleep", value.preventsDisplaySleep)
        .field("activeSeconds", value.activeSeconds)
        .take();
}

PowerAssertionEntry JSONCoder<PowerAssertionEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Only activeSeconds is read as optional, matching its optional type, and every other key is
    // required. The id is taken as stored instead of being rebuilt from pid, type and name, and
    // the initializers follow declaration order.
    return PowerAssertionEntry{
        .id = r.required<std::string>("id"),
        .pid = r.required<std::int32_t>("pid"),
        .processName = r.required<std::string>("processName"),
        .assertionType = r.required<std::string>("assertionType"),
        .assertionName = r.required<std::string>("assertionName"),
        .preventsSystemSleep = r.required<bool>("preventsSystemSleep"),
        .preventsDisplaySleep = r.required<bool>("preventsDisplaySleep"),
        .activeSeconds = r.optional<double>("activeSeconds"),
    };
}

}  // namespace vexo
