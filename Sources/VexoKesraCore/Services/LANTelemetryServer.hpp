#pragma once

#include <string>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"

namespace vexo {

/// The LAN telemetry server. Its Prometheus text is also what the command-line tool prints.
class LANTelemetryServer {
public:
    /// The Prometheus text exposition (gauges only) of one snapshot; ends with one line feed.
    static std::string buildPrometheusMetrics(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot);
};

}  // namespace vexo
