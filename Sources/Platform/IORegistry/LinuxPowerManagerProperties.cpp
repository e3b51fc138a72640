/*
 * Builds the "pmgr" entry from the cpufreq cluster split and the DRM GPU frequency table, packing
 * each list into 8-byte records. Empty lists are left out, and when all three are empty there is
 * no entry.
 */
#include "Platform/IORegistry/LinuxPowerManagerProperties.hpp"

#include "Platform/Support/CpufreqClusters.hpp"

namespace vexo::platform {

// Each frequency becomes four little-endian bytes followed by four zero bytes, e.g. 1200000
// (0x00124F80) gives 80 4F 12 00 00 00 00 00. An empty list gives empty data.
RegistryValue::Data LinuxPowerManagerProperties::encodeTable(const std::vector<std::uint32_t>& frequencies) {
    RegistryValue::Data bytes;
    bytes.reserve(frequencies.size() * 8);
    for (const auto frequency : frequencies) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(frequency >> shift));
        bytes.insert(bytes.end(), 4, 0);
    }
    return bytes;
}

std::optional<RegistryValue::Dictionary> LinuxPowerManagerProperties::read(const SysRoot& root, const DRMSysfs& drm) {
    const auto clusters = CpufreqClusters::read(root);
    const auto gpu = drm.gpuFrequencyTableMHz();
    RegistryValue::Dictionary properties;
    if (!clusters.efficiency.frequenciesKHz.empty()) {
        properties["voltage-states1-sram"] = encodeTable(clusters.efficiency.frequenciesKHz);
    }
    if (!clusters.performance.frequenciesKHz.empty()) {
        properties["voltage-states5-sram"] = encodeTable(clusters.performance.frequenciesKHz);
    }
    if (!gpu.empty()) properties["voltage-states9"] = encodeTable(gpu);
    // With no table the entry is none, so copyServicesNamed("pmgr") answers an empty list.
    if (properties.empty()) return std::nullopt;
    return properties;
}

}  // namespace vexo::platform
