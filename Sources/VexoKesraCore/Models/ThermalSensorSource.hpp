#pragma once

#include <cstdint>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Where a temperature reading came from: the SMC by key, or the HID event system.
enum class ThermalSensorSource {
    smc,
    hid,
};

template <>
struct EnumTraits<ThermalSensorSource> {
    static constexpr std::array cases{
        EnumCase<ThermalSensorSource>{ThermalSensorSource::smc, "smc"},
        EnumCase<ThermalSensorSource>{ThermalSensorSource::hid, "hid"},
    };
};

}  // namespace vexo
