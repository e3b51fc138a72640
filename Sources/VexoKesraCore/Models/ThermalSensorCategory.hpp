#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Sensor groups, in the order sensor tables are grouped (`allCases`). The raw value is the identifier.
enum class ThermalSensorCategory {
    cpu,
    gpu,
    soc,
    storage,
    battery,
    chassis,
    other,
};

template <>
struct EnumTraits<ThermalSensorCategory> {
    static constexpr std::array cases{
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::cpu, "cpu"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::gpu, "gpu"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::soc, "soc"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::storage, "storage"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::battery, "battery"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::chassis, "chassis"},
        EnumCase<ThermalSensorCategory>{ThermalSensorCategory::other, "other"},
    };
};

/// Display titles of a sensor group.
std::string_view titleEN(ThermalSensorCategory category);
std::string_view titleTR(ThermalSensorCategory category);

}  // namespace vexo
