#pragma once

#include "VexoKesraCore/Models/PowerSnapshot.hpp"
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"

namespace vexo {

/// One reading of the thermal, fan and power source: temperatures and fans, and the power figures
/// read in the same pass.
struct ThermalPowerSample {
    ThermalSnapshot thermal;
    PowerSnapshot power;

    bool operator==(const ThermalPowerSample&) const = default;
};

}  // namespace vexo
