/*
 * Converts the latency probe settings to and from a two-key JSON object.
 */
#include "VexoKesraCore/Models/NetworkMonitorSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<NetworkMonitorSettings>::encode(const NetworkMonitorSettings& v) {
    return JSONObjectWriter().field("pingEnabled", v.pingEnabled).field("pingTargetHost", v.pingTargetHost).take();
}

NetworkMonitorSettings JSONCoder<NetworkMonitorSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The struct has no default member initializers, so both fields are set here from the JSON.
    return NetworkMonitorSettings{
        .pingEnabled = r.required<bool>("pingEnabled"),
        .pingTargetHost = r.required<std::string>("pingTargetHost"),
    };
}

}  // namespace vexo
