#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// Battery-powered peripherals (keyboards, mice, trackpads, headsets…) as the peripherals reader
/// expects to find them: one service per device with its battery level and what it calls itself.
class PeripheralBatterySource {
public:
    struct Service {
        /// The level in percent as the device reports it; absent when it reports none or no number.
        std::optional<std::int64_t> batteryPercent;
        /// The product name as reported (untrimmed); absent when the device gives none.
        std::optional<std::string> product;
        /// How it is attached ("Bluetooth", "USB"); absent when not known.
        std::optional<std::string> transport;
        bool operator==(const Service&) const = default;
    };

    virtual ~PeripheralBatterySource() = default;

    /// Every device found, in discovery order.
    virtual std::vector<Service> services() = 0;
};

}  // namespace vexo::platform
