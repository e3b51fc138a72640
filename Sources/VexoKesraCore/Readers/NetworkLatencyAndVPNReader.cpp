/*
 * Measures TCP handshake latency to a sanitized host, with interface and DNS details. It keeps a
 * rolling history of up to maxHistory probe outcomes, from which loss, jitter and the shown
 * latency are computed. sample returns the cached snapshot when the host matches and the last
 * sample is younger than minRefreshSeconds. Otherwise it inspects interfaces, reads resolv.conf
 * and probes with lock_ released, then updates the history and cache under the lock. A probing
 * sample for a different host clears the history first.
 */
#include "VexoKesraCore/Readers/NetworkLatencyAndVPNReader.hpp"

#include <net/if.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Readers/ReaderText.hpp"
#include "VexoKit/Text/UTF8.hpp"

namespace vexo {
namespace {

// Every probe uses this fixed port and timeout.
constexpr std::uint16_t kProbePort = 443;
constexpr std::int32_t kProbeTimeoutMs = 900;

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == ':';
}

}  // namespace

NetworkLatencyAndVPNReader::NetworkLatencyAndVPNReader(std::shared_ptr<platform::NetworkInterfaceSource> interfaces,
                                                       std::shared_ptr<platform::TCPHandshakeProbe> probe,
                                                       platform::SysRoot root, MonotonicClock clock)
    : interfaces_(std::move(interfaces)),
      probe_(std::move(probe)),
      root_(std::move(root)),
      clock_(std::move(clock)),
      cachedSnapshot_(NetworkLatencySnapshot::placeholder()) {}

std::string NetworkLatencyAndVPNReader::sanitizeHost(const std::string& host) {
    const std::string_view trimmed = ReaderText::trimWhitespaceAndNewlines(host);
    // Empty or overlong input, or any other character such as a space or '/', falls back to the
    // default target.
    if (trimmed.empty() || trimmed.size() > 128) return std::string(defaultProbeTarget);
    for (char c : trimmed) {
        if (!isHostCharacter(c)) return std::string(defaultProbeTarget);
    }
    return std::string(trimmed);
}

NetworkLatencySnapshot NetworkLatencyAndVPNReader::sample(const std::string& targetHost, bool pingEnabled,
                                                          double minRefreshSeconds) {
    const std::string host = sanitizeHost(targetHost);
    const auto now = clock_();
    {
        std::lock_guard guard(lock_);
        // The cache is keyed only on the host, so a change to pingEnabled within the interval
        // still returns the cached sample.
        if (host == cachedSnapshot_.targetHost && lastSampledAt_ &&
            std::chrono::duration<double>(now - *lastSampledAt_).count() < minRefreshSeconds) {
            return cachedSnapshot_;
        }
    }

    // Interface listing, the file read and the probe all run with lock_ released.
    auto [localIP, vpnInterfaces] = inspectInterfaces();
    auto dnsServers = readDNSServers();

    std::optional<double> result;
    // With ping disabled, result stays empty and nothing is added to the history.
    if (pingEnabled) result = probe_->measureMs(host, kProbePort, kProbeTimeoutMs);

    std::lock_guard guard(lock_);
    if (pingEnabled) {
        // Compares with the host of the previous full sample, so the history never mixes targets.
        if (cachedSnapshot_.targetHost != host) recentResults_.clear();
        recentResults_.push_back(result);
        // Drops the oldest entries so only the newest 24 remain.
        if (recentResults_.size() > maxHistory) {
            recentResults_.erase(
                recentResults_.begin(),
                recentResults_.begin() + static_cast<std::ptrdiff_t>(recentResults_.size() - maxHistory));
        }
    }

    std::vector<double> successes;
    std::size_t failures = 0;
    for (const auto& item : recentResults_) {
        if (item) {
            successes.push_back(*item);
        } else {
            ++failures;
        }
    }
    NetworkLatencySnapshot snapshot;
    snapshot.targetHost = host;
    snapshot.localIP = std::move(localIP);
    snapshot.vpnInterfaces = std::move(vpnInterfaces);
    snapshot.dnsServers = std::move(dnsServers);
    // For example, 6 failures among 24 entries gives 25%.
    snapshot.packetLossPercent =
        recentResults_.empty() ? 0.0
                               : static_cast<double>(failures) / static_cast<double>(recentResults_.size()) * 100.0;
    if (successes.size() >= 2) {
        double sum = 0;
        // Jitter is the mean absolute step between consecutive successes, in time order; for
        // example, 10, 14 and 12 ms give (4 + 2) / 2 = 3 ms.
        for (std::size_t i = 1; i < successes.size(); ++i) sum += std::fabs(successes[i] - successes[i - 1]);
        snapshot.jitterMs = sum / static_cast<double>(successes.size() - 1);
    }
    // Prefers this call's probe and otherwise the latest success in the history. isReachable
    // reflects only this call, so it is false whenever ping is disabled.
    if (result) {
        snapshot.latencyMs = result;
    } else if (!successes.empty()) {
        snapshot.latencyMs = successes.back();
    }
    snapshot.isReachable = result.has_value();
    snapshot.recentLatencyMs = std::move(successes);

    cachedSnapshot_ = snapshot;
    // The clock is read again after the work, so the refresh interval counts from the end of this
    // sample.
    lastSampledAt_ = clock_();
    return snapshot;
}

std::pair<std::optional<std::string>, std::vector<std::string>> NetworkLatencyAndVPNReader::inspectInterfaces() const {
    using Source = platform::NetworkInterfaceSource;
    const auto entries = interfaces_->list(false);
    if (!entries || entries->empty()) return {std::nullopt, {}};

    std::optional<std::string> localIP;
    std::set<std::string> tunnels;
    for (const auto& entry : *entries) {
        const unsigned required = IFF_UP | IFF_RUNNING;
        // Only interfaces that are up and running, not loopback, and IPv4 with an address are
        // considered.
        if ((entry.flags & required) != required || (entry.flags & IFF_LOOPBACK)) continue;
        if (entry.family != Source::Family::inet || !entry.address) continue;
        const std::string& address = *entry.address;
        // Link-local 169.254.x.x addresses are excluded both as the local IP and as tunnels.
        const bool linkLocal = address.starts_with("169.254.");
        if (entry.kind == Source::Kind::wiredOrWireless && !linkLocal) {
            // Keeps the first physical address, unless a later primary entry replaces it.
            if (!localIP || entry.isPrimary) localIP = address;
            continue;
        }
        if (entry.kind == Source::Kind::tunnel && !linkLocal && !address.starts_with("127.")) {
            // The set drops duplicates and sorts the "name (address)" labels.
            tunnels.insert(entry.name + " (" + address + ")");
        }
    }
    return {std::move(localIP), std::vector<std::string>(tunnels.begin(), tunnels.end())};
}

std::vector<std::string> NetworkLatencyAndVPNReader::readDNSServers() const {
    // The read is capped at 256 KiB. Text that is missing or not valid UTF-8 yields no servers.
    const auto text = root_.readText("etc/resolv.conf", 256 * 1024);
    if (!text || !UTF8::isValid(*text)) return {};

    std::vector<std::string> servers;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // Any line-break character ends a line; a CR LF pair yields an empty line, which is
        // skipped.
        const auto end = rest.find_first_of("\n\r\v\f");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Lines are matched after leading blanks are trimmed; comment lines start with '#' and are
        // skipped.
        if (!line.starts_with("nameserver")) continue;
        // The second white-space separated piece is the address.
        const auto firstEnd = line.find_first_of(" \t");
        if (firstEnd == std::string_view::npos) continue;
        const auto secondStart = line.find_first_not_of(" \t", firstEnd);
        if (secondStart == std::string_view::npos) continue;
        const auto secondEnd = line.find_first_of(" \t", secondStart);
        // With no blank after the address, npos makes the substring run to the end of the line.
        const std::string address(line.substr(secondStart, secondEnd - secondStart));
        // Duplicates are dropped in order of first appearance, and only the first four servers are
        // kept.
        if (std::find(servers.begin(), servers.end(), address) == servers.end()) servers.push_back(address);
    }
    if (servers.size() > 4) servers.resize(4);
    return servers;
}

}  // namespace vexo
