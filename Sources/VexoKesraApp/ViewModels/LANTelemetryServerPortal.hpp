/*
 * Adapts a LANTelemetryServer, held by value and living as long as the portal, to the
 * KesraLANPortal interface. Start, stop and each telemetry update are forwarded to it unchanged.
 */
#pragma once

#include "VexoKesraApp/ViewModels/KesraLANPortal.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

namespace vexo {

/// The LAN portal served by this machine's LANTelemetryServer.
class LANTelemetryServerPortal final : public KesraLANPortal {
public:
    void start(std::uint16_t port) override { server_.start(port); }
    void stop() override { server_.stop(); }
    void update(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, TemperatureUnit unit,
                const std::optional<VexoVirtualMemorySummary>& virtualMemory) override {
        server_.update(profile, snapshot, unit, virtualMemory);
    }

    // Read-only access to the owned server, valid only while this portal exists.
    const LANTelemetryServer& server() const { return server_; }

private:
    LANTelemetryServer server_;
};

}  // namespace vexo
