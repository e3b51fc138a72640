#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// The LAN telemetry server: a small HTTP/1.1 server that lets browsers and Prometheus on the
/// local network read the latest telemetry. It serves the latest snapshot as JSON at
/// "/api/snapshot", the latest Prometheus text at "/metrics" and a live dashboard page at "/",
/// all prepared before any request arrives. One request per connection, closed after the
/// answer. The server never samples and never logs; its Prometheus text is also what the
/// command-line tool prints.
///
/// Listener and connections run on one private thread; `start`, `stop` and `update` may be
/// called from any one thread and never wait for a connection.
class LANTelemetryServer {
public:
    /// How long and how many peers a server keeps.
    struct Limits {
        /// A connection that has not taken its answer (or sent its request) by then is closed.
        std::chrono::milliseconds idleTimeout{std::chrono::seconds(10)};
        /// Connections served at once. When a new peer arrives at the cap, the oldest connection
        /// that has not sent its request yet is closed to make room; when every one has sent
        /// its request, the next peers wait in the listen backlog until one ends.
        std::size_t maxConnections = 256;
        /// A connection whose request has not arrived by then after it was accepted is closed.
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(2)};
    };

    /// Thrown by `start` for a port number the listener refuses (domain "VexoKesra.LANServer",
    /// code 1, "Invalid port N"). A listener that cannot be created throws the system's own
    /// `std::system_error` instead.
    class PortError;

    static constexpr std::uint16_t defaultPort = 48620;

    LANTelemetryServer();
    explicit LANTelemetryServer(Limits limits);
    /// Stops listening and drops the connections still open, without answering them.
    ~LANTelemetryServer();
    LANTelemetryServer(const LANTelemetryServer&) = delete;
    LANTelemetryServer& operator=(const LANTelemetryServer&) = delete;

    /// (Re)starts listening on `port` on every local address (IPv6 and IPv4). The old listener is
    /// dropped first; the new one is bound before this returns, so a busy port throws here.
    /// On a throw the server is left stopped and `port()` keeps its old value.
    void start(std::uint16_t port);
    /// Stops listening. Connections already accepted finish on their own. Safe when stopped.
    void stop();
    bool isRunning() const;
    /// The port of the last successful start (48620 before the first).
    std::uint16_t port() const;
    /// Rebuilds both bodies from one sample for the requests that follow; works while stopped.
    void update(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, TemperatureUnit unit,
                const std::optional<VexoVirtualMemorySummary>& virtualMemory);

    /// The "/api/snapshot" body: one compact, flat JSON object made for display, or "{}" when a
    /// figure is not finite.
    static std::string buildJSON(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot,
                                 TemperatureUnit unit, const std::optional<VexoVirtualMemorySummary>& virtualMemory);
    /// The Prometheus text exposition (gauges only) of one snapshot; ends with one line feed.
    static std::string buildPrometheusMetrics(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

class LANTelemetryServer::PortError : public std::exception {
public:
    static constexpr const char* domainName = "VexoKesra.LANServer";
    static constexpr int code = 1;

    explicit PortError(std::uint16_t port) : description_("Invalid port " + std::to_string(port)) {}

    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string description_;
};

}  // namespace vexo
