#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// The temperature services of the HID event system: a client matched to the temperature sensors,
/// whose services each carry a product name and a current temperature event.
class HIDTemperatureServices {
public:
    struct Service {
        std::optional<std::string> product;        // the "Product" property, when it is a string
        std::optional<double> temperatureCelsius;  // the temperature event, when there is one
    };

    virtual ~HIDTemperatureServices() = default;

    /// Loads the event system and creates a client matching the temperature sensors. False when
    /// that is impossible; the caller then never asks again.
    virtual bool createClient() = 0;

    /// The matching services with their current readings; absent when no list can be had.
    virtual std::optional<std::vector<Service>> copyServices() = 0;
};

}  // namespace vexo::platform
