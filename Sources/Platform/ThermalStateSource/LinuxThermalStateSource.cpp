/*
 * On the first call, scans the thermal_zone* directories. For each zone it keeps a KeptOpenNumber
 * on its temp file and a list of (temperature, level) trips. Every call then reads the current
 * temperatures and returns the highest level any zone has reached. The mutex guards both the
 * one-time scan and the shared readers.
 */
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"

#include <algorithm>

namespace vexo::platform {

LinuxThermalStateSource::LinuxThermalStateSource(std::filesystem::path root) : root_(std::move(root)) {}

int LinuxThermalStateSource::currentState() {
    std::lock_guard lock(mutex_);
    if (!scanned_) {
        scanned_ = true;
        for (const auto& zone : root_.list("sys/class/thermal")) {
            // rfind from position 0 is a prefix test.
            if (zone.rfind("thermal_zone", 0) != 0) continue;
            const std::string dir = "sys/class/thermal/" + zone;
            Zone z{KeptOpenNumber(root_.path(dir + "/temp")), {}};
            long long topActive = 0;
            // Trip points are read in index order until a _type file is missing, so a gap in the
            // numbering ends the scan.
            for (int i = 0;; ++i) {
                const std::string trip = dir + "/trip_point_" + std::to_string(i);
                const auto type = root_.readTrimmed(trip + "_type");
                if (!type) break;
                const auto temp = root_.readInt64(trip + "_temp");
                // A trip with an unreadable or non-positive temperature is skipped, but the scan
                // goes on.
                if (!temp || *temp <= 0) continue;
                int level = 0;
                if (*type == "active")
                    topActive = std::max<long long>(topActive, *temp);
                else if (*type == "passive")
                    level = 2;
                else if (*type == "hot" || *type == "critical")
                    level = 3;
                if (level > 0) z.trips.emplace_back(*temp, level);
            }
            // Only the highest active trip counts: with active trips at 50000 and 65000, level 1
            // starts at 65000.
            if (topActive > 0) z.trips.emplace_back(topActive, 1);
            // Zones without a usable trip are dropped and never read.
            if (!z.trips.empty()) zones_.push_back(std::move(z));
        }
    }
    int state = 0;
    for (auto& zone : zones_) {
        const auto temp = zone.millidegrees.readInt64();
        if (!temp) continue;
        for (const auto& [tripTemp, level] : zone.trips) {
            // At 70000 with trips (65000, 1) and (95000, 2), this zone contributes level 1.
            if (*temp >= tripTemp) state = std::max(state, level);
        }
    }
    return state;
}

}  // namespace vexo::platform
