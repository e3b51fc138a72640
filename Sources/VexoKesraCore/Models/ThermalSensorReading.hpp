#pragma once

#include <cstdint>
#include <string>

#include "VexoKesraCore/Models/ThermalSensorCategory.hpp"
#include "VexoKesraCore/Models/ThermalSensorSource.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One temperature sensor in one sample. `id` is "smc:" + key or "hid:" + trimmed product name.
struct ThermalSensorReading {
    std::string id{};
    /// The SMC key as read, or the trimmed HID product name.
    std::string key{};
    std::string displayName{};
    ThermalSensorCategory category{};
    ThermalSensorSource source{};
    double celsius{};

    bool operator==(const ThermalSensorReading&) const = default;
};

template <>
struct JSONCoder<ThermalSensorReading> {
    static Json encode(const ThermalSensorReading& value);
    static ThermalSensorReading decode(const Json& json);
};

}  // namespace vexo
