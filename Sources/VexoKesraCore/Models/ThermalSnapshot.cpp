/*
 * Derives the machine's headline temperature and top fan speed from one thermal sample, and
 * converts the sample to and from JSON. headlineCelsius and maxFanRPM read only the stored fields
 * and change nothing. Decoding takes the seven temperatures as optional, and the state, sensors
 * and fans as required.
 */
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::optional<double> ThermalSnapshot::headlineCelsius() const {
    if (cpuAverageCelsius) return cpuAverageCelsius;
    if (socAverageCelsius) return socAverageCelsius;
    if (gpuAverageCelsius) return gpuAverageCelsius;
    // Reached only when no average exists. Given the sensor ordering, the first entry is the
    // hottest sensor of the earliest category present.
    if (!sensors.empty()) return sensors.front().celsius;
    return std::nullopt;
}

std::optional<double> ThermalSnapshot::maxFanRPM() const {
    if (fans.empty()) return std::nullopt;
    // Seeding with the first fan rather than zero keeps negative readings as reported, e.g. speeds
    // 1200, 2400, 1800 give 2400.
    double best = fans.front().currentRPM;
    for (const auto& fan : fans) {
        if (fan.currentRPM > best) best = fan.currentRPM;
    }
    return best;
}

ThermalSnapshot ThermalSnapshot::placeholder() {
    return ThermalSnapshot{};
}

Json JSONCoder<ThermalSnapshot>::encode(const ThermalSnapshot& value) {
    return JSONObjectWriter()
        .field("cpuAverageCelsius", value.cpuAverageCelsius)
        .field("cpuPeakCelsius", value.cpuPeakCelsius)
        .field("gpuAverageCelsius", value.gpuAverageCelsius)
        .field("socAverageCelsius", value.socAverageCelsius)
        .field("ssdCelsius", value.ssdCelsius)
        .field("batteryCelsius", value.batteryCelsius)
        .field("ambientCelsius", value.ambientCelsius)
        .field("systemState", value.systemState)
        .field("sensors", value.sensors)
        .field("fans", value.fans)
        .take();
}

ThermalSnapshot JSONCoder<ThermalSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return ThermalSnapshot{
        .cpuAverageCelsius = r.optional<double>("cpuAverageCelsius"),
        .cpuPeakCelsius = r.optional<double>("cpuPeakCelsius"),
        .gpuAverageCelsius = r.optional<double>("gpuAverageCelsius"),
        .socAverageCelsius = r.optional<double>("socAverageCelsius"),
        .ssdCelsius = r.optional<double>("ssdCelsius"),
        .batteryCelsius = r.optional<double>("batteryCelsius"),
        .ambientCelsius = r.optional<double>("ambientCelsius"),
        .systemState = r.required<SystemThermalState>("systemState"),
        .sensors = r.required<std::vector<ThermalSensorReading>>("sensors"),
        .fans = r.required<std::vector<FanReading>>("fans"),
    };
}

}  // namespace vexo
