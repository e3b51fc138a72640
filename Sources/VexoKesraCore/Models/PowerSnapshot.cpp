/*
 * Picks the machine's headline power figure from the component readings and converts power
 * snapshots to and from JSON, with every figure optional.
 */
#include "VexoKesraCore/Models/PowerSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <cmath>

namespace vexo {

std::optional<double> PowerSnapshot::headlineWatts() const {
    // The 0.1 W floors are strict and a NaN fails them. Example: with system total absent, DC-in
    // 0.05 and battery -12.3, the result is 12.3.
    if (systemTotalWatts && *systemTotalWatts > 0.1) return systemTotalWatts;
    if (dcInWatts && *dcInWatts > 0.1) return dcInWatts;
    if (batteryPowerWatts && std::fabs(*batteryPowerWatts) > 0.1) return std::fabs(*batteryPowerWatts);
    // Returned unchecked, so a present 0.0 or negative package figure still counts as a value, not
    // as absent.
    return socPackageWatts;
}

PowerSnapshot PowerSnapshot::placeholder() {
    // Value-initialized, so every optional is empty.
    return PowerSnapshot{};
}

Json JSONCoder<PowerSnapshot>::encode(const PowerSnapshot& value) {
    return JSONObjectWriter()
        .field("systemTotalWatts", value.systemTotalWatts)
        .field("dcInWatts", value.dcInWatts)
        .field("socPackageWatts", value.socPackageWatts)
        .field("cpuWatts", value.cpuWatts)
        .field("gpuWatts", value.gpuWatts)
        .field("batteryPowerWatts", value.batteryPowerWatts)
        .take();
}

PowerSnapshot JSONCoder<PowerSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Each key is read as optional, so any figure may decode as absent.
    return PowerSnapshot{
        .systemTotalWatts = r.optional<double>("systemTotalWatts"),
        .dcInWatts = r.optional<double>("dcInWatts"),
        .socPackageWatts = r.optional<double>("socPackageWatts"),
        .cpuWatts = r.optional<double>("cpuWatts"),
        .gpuWatts = r.optional<double>("gpuWatts"),
        .batteryPowerWatts = r.optional<double>("batteryPowerWatts"),
    };
}

}  // namespace vexo
