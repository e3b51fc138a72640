/*
 * Converts one display's refresh and EDR figures to and from JSON, with keys equal to the member
 * names, all required on reading. `isProMotion` and `supportsHDR` are not stored; they are
 * recomputed from the decoded figures.
 */
#include "VexoKesraCore/Models/DisplayRefreshSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<DisplayRefreshSnapshot>::encode(const DisplayRefreshSnapshot& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("displayName", value.displayName)
        .field("maxRefreshHz", value.maxRefreshHz)
        .field("currentEDRHeadroom", value.currentEDRHeadroom)
        .field("potentialEDRHeadroom", value.potentialEDRHeadroom)
        .field("isBuiltIn", value.isBuiltIn)
        .take();
}

DisplayRefreshSnapshot JSONCoder<DisplayRefreshSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return DisplayRefreshSnapshot{
        .id = r.required<std::string>("id"),
        .displayName = r.required<std::string>("displayName"),
        .maxRefreshHz = r.required<std::int64_t>("maxRefreshHz"),
        .currentEDRHeadroom = r.required<double>("currentEDRHeadroom"),
        .potentialEDRHeadroom = r.required<double>("potentialEDRHeadroom"),
        .isBuiltIn = r.required<bool>("isBuiltIn"),
    };
}

}  // namespace vexo
