/*
 * Picks a single headline clock from the cluster clocks and converts clock-and-power snapshots to
 * and from JSON. Every figure except the availability flag is optional.
 */
#include "VexoKesraCore/Models/SiliconClockPowerSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::optional<double> SiliconClockPowerSnapshot::headlineClockGHz() const {
    // The performance cluster wins whenever it is present, even at 0, and the maxima are not
    // consulted. Example: performance absent and efficiency 2064 MHz give 2.064 GHz.
    if (pCoreMHz) return *pCoreMHz / 1000;
    if (eCoreMHz) return *eCoreMHz / 1000;
    return std::nullopt;
}

SiliconClockPowerSnapshot SiliconClockPowerSnapshot::placeholder() {
    // Value-initialized, so every optional is empty and isAvailable is false.
    return SiliconClockPowerSnapshot{};
}

Json JSONCoder<SiliconClockPowerSnapshot>::encode(const SiliconClockPowerSnapshot& value) {
    return JSONObjectWriter()
        .field("pCoreMHz", value.pCoreMHz)
        .field("pCoreMaxMHz", value.pCoreMaxMHz)
        .field("eCoreMHz", value.eCoreMHz)
        .field("eCoreMaxMHz", value.eCoreMaxMHz)
        .field("gpuMHz", value.gpuMHz)
        .field("gpuMaxMHz", value.gpuMaxMHz)
        .field("cpuWatts", value.cpuWatts)
        .field("gpuWatts", value.gpuWatts)
        .field("aneWatts", value.aneWatts)
        .field("dramWatts", value.dramWatts)
        .field("isAvailable", value.isAvailable)
        .take();
}

SiliconClockPowerSnapshot JSONCoder<SiliconClockPowerSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // isAvailable is the only required key; the ten figures may decode as absent.
    return SiliconClockPowerSnapshot{
        .pCoreMHz = r.optional<double>("pCoreMHz"),
        .pCoreMaxMHz = r.optional<double>("pCoreMaxMHz"),
        .eCoreMHz = r.optional<double>("eCoreMHz"),
        .eCoreMaxMHz = r.optional<double>("eCoreMaxMHz"),
        .gpuMHz = r.optional<double>("gpuMHz"),
        .gpuMaxMHz = r.optional<double>("gpuMaxMHz"),
        .cpuWatts = r.optional<double>("cpuWatts"),
        .gpuWatts = r.optional<double>("gpuWatts"),
        .aneWatts = r.optional<double>("aneWatts"),
        .dramWatts = r.optional<double>("dramWatts"),
        .isAvailable = r.required<bool>("isAvailable"),
    };
}

}  // namespace vexo
