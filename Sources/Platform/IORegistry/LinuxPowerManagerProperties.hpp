#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/IORegistry/RegistryValue.hpp"
#include "Platform/Support/DRMSysfs.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Builds the power manager's registry entry ("pmgr") with its frequency tables, each an array of
/// 8-byte records (little-endian frequency, then 4 unused bytes): "voltage-states1-sram" for the
/// efficiency cluster and "voltage-states5-sram" for the performance cluster from cpufreq (kHz),
/// "voltage-states9" for the GPU from DRM (MHz). None when no table has an entry.
class LinuxPowerManagerProperties {
public:
    static std::optional<RegistryValue::Dictionary> read(const SysRoot& root, const DRMSysfs& drm);

    /// The 8-byte records of a table.
    static RegistryValue::Data encodeTable(const std::vector<std::uint32_t>& frequencies);
};

}  // namespace vexo::platform
