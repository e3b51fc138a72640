#pragma once

#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The latency probe: on or off, and the host it measures. The host text is stored as given.
struct NetworkMonitorSettings {
    bool pingEnabled;
    std::string pingTargetHost;

    bool operator==(const NetworkMonitorSettings&) const = default;
};

/// Both keys are required on reading.
template <>
struct JSONCoder<NetworkMonitorSettings> {
    static Json encode(const NetworkMonitorSettings& value);
    static NetworkMonitorSettings decode(const Json& json);
};

}  // namespace vexo
