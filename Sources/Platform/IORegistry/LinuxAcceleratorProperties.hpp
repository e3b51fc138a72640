#pragma once

#include <vector>

#include "Platform/IORegistry/RegistryValue.hpp"
#include "Platform/Support/DRMSysfs.hpp"

namespace vexo::platform {

/// Builds one accelerator registry entry per DRM graphics device (`/sys/class/drm/card<N>`):
/// "model" from the device's `product_name` when it names one, else "IOClass" with the kernel
/// driver's name; "PerformanceStatistics" with "Device Utilization %" (`gpu_busy_percent`) and
/// "vramUsedBytes" (`mem_info_vram_used`), present only when the device reports either.
class LinuxAcceleratorProperties {
public:
    static std::vector<RegistryValue::Dictionary> read(const DRMSysfs& drm);
};

}  // namespace vexo::platform
