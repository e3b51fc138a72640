#pragma once

#include "Platform/IORegistry/IORegistry.hpp"
#include "Platform/Support/DRMSysfs.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The registry answered from sysfs under a root: the battery from `power_supply` and `typec`
/// (`LinuxSmartBatteryProperties`), accelerators from DRM (`LinuxAcceleratorProperties`), the power
/// manager's frequency tables from cpufreq and DRM (`LinuxPowerManagerProperties`). Any other class
/// or name matches nothing. Every query reads the files afresh; only a missing or empty DRM
/// folder is looked at again no more than every `DRMSysfs::kEmptyRecheck`.
class LinuxIORegistry final : public IORegistry {
public:
    explicit LinuxIORegistry(SysRoot root = SysRoot());

    std::optional<std::vector<Service>> copyMatchingServices(std::string_view className) const override;
    std::optional<std::vector<Service>> copyServicesNamed(std::string_view name) const override;

private:
    SysRoot root_;
    DRMSysfs drm_;
};

}  // namespace vexo::platform
