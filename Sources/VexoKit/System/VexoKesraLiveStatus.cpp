/*
 * Picks a headline temperature for the VexoKesra machine status and codes it as JSON.
 * Temperatures, fan speed, power and NVMe health are optional in both directions. The usage
 * percentages, swap, health score and thermal state are always required.
 */
#include "VexoKit/System/VexoKesraLiveStatus.hpp"

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"

namespace vexo {

// Order of preference is CPU, then SoC, then GPU. For example, with no CPU reading, SoC 48 and GPU
// 55, the result is 48. With all three absent the result is none.
std::optional<double> VexoKesraLiveStatus::headlineTempCelsius() const {
    if (cpuTempCelsius) return cpuTempCelsius;
    if (socTempCelsius) return socTempCelsius;
    return gpuTempCelsius;
}

bool VexoKesraLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoKesraLiveStatus>::encode(const VexoKesraLiveStatus& v) {
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("cpuTotalPercent", v.cpuTotalPercent)
        .field("gpuTotalPercent", v.gpuTotalPercent)
        .field("memoryUsedPercent", v.memoryUsedPercent)
        .field("swapUsedBytes", v.swapUsedBytes)
        .field("cpuTempCelsius", v.cpuTempCelsius)
        .field("gpuTempCelsius", v.gpuTempCelsius)
        .field("socTempCelsius", v.socTempCelsius)
        .field("fanMaxRPM", v.fanMaxRPM)
        .field("systemWatts", v.systemWatts)
        .field("healthScore", v.healthScore)
        .field("thermalState", v.thermalState)
        .field("nvmeHealthPercent", v.nvmeHealthPercent)
        .take();
}

VexoKesraLiveStatus JSONCoder<VexoKesraLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Positional initialization: several neighbouring members are `double` or `optional<double>`,
    // so a member reordered in the header would silently take another key's value.
    return {r.required<VexoSuiteStatusDate>("timestamp").value,
            r.required<std::int32_t>("senderPID"),
            r.required<double>("cpuTotalPercent"),
            r.required<double>("gpuTotalPercent"),
            r.required<double>("memoryUsedPercent"),
            r.required<std::int64_t>("swapUsedBytes"),
            r.optional<double>("cpuTempCelsius"),
            r.optional<double>("gpuTempCelsius"),
            r.optional<double>("socTempCelsius"),
            r.optional<std::int64_t>("fanMaxRPM"),
            r.optional<double>("systemWatts"),
            r.required<std::int64_t>("healthScore"),
            r.required<std::string>("thermalState"),
            r.optional<std::int64_t>("nvmeHealthPercent")};
}

}  // namespace vexo
