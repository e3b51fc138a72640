#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Latency probe results with the local address, active VPN tunnels and DNS servers.
struct NetworkLatencySnapshot {
    std::string targetHost{};
    std::optional<std::string> localIP{};
    /// "name (address)" per active tunnel address, ascending.
    std::vector<std::string> vpnInterfaces{};
    /// Configured name servers in file order, at most four.
    std::vector<std::string> dnsServers{};
    std::optional<double> latencyMs{};
    std::optional<double> jitterMs{};
    double packetLossPercent{};
    bool isReachable{};
    /// Successful times in the history, oldest first.
    std::vector<double> recentLatencyMs{};

    bool isVPNActive() const { return !vpnInterfaces.empty(); }

    /// Stands for a latency source not probed yet: the default target, nothing measured, not reachable.
    static NetworkLatencySnapshot placeholder();

    bool operator==(const NetworkLatencySnapshot&) const = default;
};

template <>
struct JSONCoder<NetworkLatencySnapshot> {
    static Json encode(const NetworkLatencySnapshot& value);
    static NetworkLatencySnapshot decode(const Json& json);
};

}  // namespace vexo
