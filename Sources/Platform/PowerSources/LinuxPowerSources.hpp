#pragma once

#include "Platform/PowerSources/PowerSources.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Power-source estimate from `/sys/class/power_supply`: while the battery discharges, the driver's
/// time to empty, else its remaining energy (or charge) over the present drain; unlimited while an
/// adapter feeds the machine (or there is no battery); unknown when the drain is not reported.
class LinuxPowerSources final : public PowerSources {
public:
    explicit LinuxPowerSources(SysRoot root = SysRoot());
    double timeRemainingEstimate() const override;

private:
    SysRoot root_;
};

}  // namespace vexo::platform
