#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Battery level of one wireless peripheral; `id` is `name` + ":" + `transport`.
struct PeripheralBatteryEntry {
    std::string id{};
    std::string name{};
    std::string transport{};
    std::int64_t batteryPercent{};

    bool operator==(const PeripheralBatteryEntry&) const = default;
};

template <>
struct JSONCoder<PeripheralBatteryEntry> {
    static Json encode(const PeripheralBatteryEntry& value);
    static PeripheralBatteryEntry decode(const Json& json);
};

}  // namespace vexo
