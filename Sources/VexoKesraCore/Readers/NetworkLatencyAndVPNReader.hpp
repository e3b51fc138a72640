#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/NetworkInterfaceSource/NetworkInterfaceSource.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Platform/TCPHandshakeProbe/TCPHandshakeProbe.hpp"
#include "VexoKesraCore/Models/NetworkLatencySnapshot.hpp"

namespace vexo {

/// Latency, jitter and loss of TCP handshakes to port 443 of a target, with the local address, the
/// active VPN tunnels and the configured name servers. A call within `minRefreshSeconds` of the last
/// full sample for the same target returns that sample. Never fails: a failed probe counts as lost.
class NetworkLatencyAndVPNReader {
public:
    using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::size_t maxHistory = 24;

    NetworkLatencyAndVPNReader(std::shared_ptr<platform::NetworkInterfaceSource> interfaces,
                               std::shared_ptr<platform::TCPHandshakeProbe> probe, platform::SysRoot root,
                               MonotonicClock clock);

    NetworkLatencySnapshot sample(const std::string& targetHost, bool pingEnabled, double minRefreshSeconds);

    /// The trimmed host when it is 1 to 128 characters of ASCII letters, digits, '.', '-' and ':';
    /// otherwise the default probe target.
    static std::string sanitizeHost(const std::string& host);

private:
    std::pair<std::optional<std::string>, std::vector<std::string>> inspectInterfaces() const;
    std::vector<std::string> readDNSServers() const;

    std::shared_ptr<platform::NetworkInterfaceSource> interfaces_;
    std::shared_ptr<platform::TCPHandshakeProbe> probe_;
    platform::SysRoot root_;
    MonotonicClock clock_;

    std::mutex lock_;
    std::optional<std::chrono::steady_clock::time_point> lastSampledAt_;  // absent = the distant past
    NetworkLatencySnapshot cachedSnapshot_;
    std::vector<std::optional<double>> recentResults_;
};

}  // namespace vexo
