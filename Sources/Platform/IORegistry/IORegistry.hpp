#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Platform/IORegistry/RegistryValue.hpp"

namespace vexo::platform {

/// The hardware registry as the readers query it: services found by class or by name, each
/// answered with its properties as one dictionary.
///
/// Services known to this registry:
/// - class "AppleSmartBattery": the system battery with its adapter, power telemetry and USB-C
///   output ports (keys and units as the battery reader expects them);
/// - class "IOAccelerator": one entry per graphics device, with "PerformanceStatistics";
/// - name "pmgr": the power manager, with the frequency tables "voltage-states1-sram"
///   (efficiency cores), "voltage-states5-sram" (performance cores) and "voltage-states9" (GPU) as
///   8-byte records whose first 4 bytes are a little-endian frequency.
class IORegistry {
public:
    /// One matching service: its properties, or none when they cannot be read.
    using Service = std::optional<RegistryValue::Dictionary>;

    virtual ~IORegistry() = default;

    /// Every service of the class, in registry order; none when the query itself fails.
    virtual std::optional<std::vector<Service>> copyMatchingServices(std::string_view className) const = 0;
    /// Every service with this name, in registry order; none when the query itself fails.
    virtual std::optional<std::vector<Service>> copyServicesNamed(std::string_view name) const = 0;
};

}  // namespace vexo::platform
