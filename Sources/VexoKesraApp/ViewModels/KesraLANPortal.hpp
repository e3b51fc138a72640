#pragma once

#include <cstdint>
#include <optional>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// What the view model asks of the LAN telemetry server: LANTelemetryServerPortal is the real
/// server, tests script one of their own.
class KesraLANPortal {
public:
    virtual ~KesraLANPortal();

    /// (Re)starts listening on `port`; throws a std::exception whose what() is the text to show
    /// when the port can't be used.
    virtual void start(std::uint16_t port) = 0;
    virtual void stop() = 0;
    virtual void update(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot, TemperatureUnit unit,
                        const std::optional<VexoVirtualMemorySummary>& virtualMemory) = 0;
};

}  // namespace vexo
