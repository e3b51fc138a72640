/*
 * Encodes and decodes the VexoHalt status record. Freshness goes to the suite's shared check, and
 * the timestamp is coded through the `VexoSuiteStatusDate` wrapper, the same wrapper the other
 * suite status records use.
 */
#include "VexoKit/System/VexoHaltLiveStatus.hpp"

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"

namespace vexo {

bool VexoHaltLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoHaltLiveStatus>::encode(const VexoHaltLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("totalProcessCount", v.totalProcessCount)
        .field("unresponsiveCount", v.unresponsiveCount)
        .field("problematicCount", v.problematicCount)
        .field("unresponsiveAppNames", v.unresponsiveAppNames)
        .field("memoryLeakCount", v.memoryLeakCount)
        .field("autoFrozenPIDs", v.autoFrozenPIDs)
        .field("activeFocusProfileName", v.activeFocusProfileName)
        .field("reclaimedFocusBytes", v.reclaimedFocusBytes)
        .field("listeningPortCount", v.listeningPortCount)
        .take();
}

VexoHaltLiveStatus JSONCoder<VexoHaltLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Fills the aggregate by position, so the reads must follow the struct's member order.
    // Reordering members of the same type, such as the `int64_t` counts, would swap values with no
    // compile error. Only `activeFocusProfileName` may be missing, which gives none; every other
    // key is required.
    return {
        r.required<VexoSuiteStatusDate>("timestamp").value,      r.required<std::int32_t>("senderPID"),
        r.required<std::int64_t>("totalProcessCount"),     r.required<std::int64_t>("unresponsiveCount"),
        r.required<std::int64_t>("problematicCount"),      r.required<std::vector<std::string>>("unresponsiveAppNames"),
        r.required<std::int64_t>("memoryLeakCount"),       r.required<std::vector<std::int32_t>>("autoFrozenPIDs"),
        r.optional<std::string>("activeFocusProfileName"), r.required<std::int64_t>("reclaimedFocusBytes"),
        r.required<std::int64_t>("listeningPortCount")};
}

}  // namespace vexo
