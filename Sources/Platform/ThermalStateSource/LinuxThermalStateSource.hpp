#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Support/KeptOpenNumber.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "Platform/ThermalStateSource/ThermalStateSource.hpp"

namespace vexo::platform {

/// The thermal state on Linux, from the thermal zones and their trip points; the zone under the
/// most pressure decides. At or above a zone's highest "active" trip (its last cooling stage) the
/// state is fair, at or above a "passive" trip (the kernel throttles) serious, at or above a "hot"
/// or "critical" trip critical; otherwise, and without thermal zones, nominal. Zones and trip points are found on the
/// first call; temperatures are read on every call.
class LinuxThermalStateSource : public ThermalStateSource {
public:
    explicit LinuxThermalStateSource(std::filesystem::path root = "/");
    int currentState() override;

private:
    struct Zone {
        KeptOpenNumber millidegrees;
        std::vector<std::pair<long long, int>> trips;  // trip temperature (m°C), level it starts
    };

    SysRoot root_;
    std::mutex mutex_;
    bool scanned_ = false;
    std::vector<Zone> zones_;
};

}  // namespace vexo::platform
