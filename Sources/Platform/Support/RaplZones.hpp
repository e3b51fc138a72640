#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The RAPL energy zones under `/sys/class/powercap` ("intel-rapl:…", also on AMD), found in one
/// place for every backend that reads energy counters, as `HwmonInventory` is for hwmon.
class RaplZones {
public:
    struct Zone {
        std::string entry;      // "intel-rapl:0:1"
        std::string directory;  // relative to the root
        std::string name;       // "package-0", "core", "uncore", "dram", "psys"…
        /// Whether this user may read the counter (often root only).
        bool energyReadable = false;
        std::optional<std::uint64_t> maxEnergyRangeMicrojoules;

        std::string energyPath() const { return directory + "/energy_uj"; }
    };

    /// Whether the root has any RAPL zone at all, readable or not.
    static bool present(const SysRoot& root);
    /// Every zone that names itself, in the kernel's listing order.
    static std::vector<Zone> list(const SysRoot& root);
};

}  // namespace vexo::platform
