/*
 * Turns each DRM card listed by the DRMSysfs into one accelerator property dictionary, read from
 * that card's device attributes under the sys root. Every card yields an entry, even one with no
 * readable files, so the result keeps the count and order of drm.cards(). Model, driver class and
 * the two counters are each read on their own, and any of them can be missing.
 */
#include "Platform/IORegistry/LinuxAcceleratorProperties.hpp"

#include <filesystem>

namespace vexo::platform {

std::vector<RegistryValue::Dictionary> LinuxAcceleratorProperties::read(const DRMSysfs& drm) {
    const SysRoot& root = drm.root();
    std::vector<RegistryValue::Dictionary> services;
    for (const auto& card : drm.cards()) {
        const std::string device = "sys/class/drm/" + card + "/device";
        RegistryValue::Dictionary properties;
        // An empty product name is left out rather than stored as an empty "model".
        if (auto product = root.readName(device + "/product_name"); product && !product->empty()) {
            properties["model"] = std::move(*product);
        }
        if (const auto driver = root.readLink(device + "/driver")) {
            // "IOClass" is the last component of the driver link's target, so a target ending in
            // "drivers/foo" gives "foo".
            const auto name = std::filesystem::path(*driver).filename().string();
            if (!name.empty()) properties["IOClass"] = name;
        }
        RegistryValue::Dictionary statistics;
        if (const auto busy = root.readInt64(device + "/gpu_busy_percent")) statistics["Device Utilization %"] = *busy;
        if (const auto used = root.readInt64(device + "/mem_info_vram_used")) statistics["vramUsedBytes"] = *used;
        // A card that reports neither counter gets no "PerformanceStatistics" key at all, rather
        // than an empty dictionary or zeros.
        if (!statistics.empty()) properties["PerformanceStatistics"] = std::move(statistics);
        services.push_back(std::move(properties));
    }
    return services;
}

}  // namespace vexo::platform
