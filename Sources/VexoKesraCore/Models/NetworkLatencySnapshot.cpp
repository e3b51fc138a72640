/*
 * Builds the not-yet-probed latency snapshot and converts latency snapshots to and from JSON, with
 * one key per field named after the field.
 */
#include "VexoKesraCore/Models/NetworkLatencySnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"

namespace vexo {

NetworkLatencySnapshot NetworkLatencySnapshot::placeholder() {
    NetworkLatencySnapshot out;
    // Only the target host is set, copied from the default probe target. The address and timings
    // stay absent, the lists empty, loss 0 and reachability false.
    out.targetHost = std::string(defaultProbeTarget);
    return out;
}

Json JSONCoder<NetworkLatencySnapshot>::encode(const NetworkLatencySnapshot& value) {
    return JSONObjectWriter()
        .field("targetHost", value.targetHost)
        .field("localIP", value.localIP)
        .field("vpnInterfaces", value.vpnInterfaces)
        .field("dnsServers", value.dnsServers)
        .field("latencyMs", value.latencyMs)
        .field("jitterMs", value.jitterMs)
        .field("packetLossPercent", value.packetLossPercent)
        .field("isReachable", value.isReachable)
        .field("recentLatencyMs", value.recentLatencyMs)
        .take();
}

NetworkLatencySnapshot JSONCoder<NetworkLatencySnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Local address, latency and jitter are read as optional and may come back absent, while the
    // lists, loss and reachability are read as required. The initializers follow the struct's
    // declaration order.
    return NetworkLatencySnapshot{
        .targetHost = r.required<std::string>("targetHost"),
        .localIP = r.optional<std::string>("localIP"),
        .vpnInterfaces = r.required<std::vector<std::string>>("vpnInterfaces"),
        .dnsServers = r.required<std::vector<std::string>>("dnsServers"),
        .latencyMs = r.optional<double>("latencyMs"),
        .jitterMs = r.optional<double>("jitterMs"),
        .packetLossPercent = r.required<double>("packetLossPercent"),
        .isReachable = r.required<bool>("isReachable"),
        .recentLatencyMs = r.required<std::vector<double>>("recentLatencyMs"),
    };
}

}  // namespace vexo
