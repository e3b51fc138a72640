/*
 * Converts a blackbox minute record to and from JSON, using one key per field, named after that
 * field. `encode` writes the keys in the order the struct declares them, and `decode` reads the
 * same keys back.
 */
#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"

namespace vexo {

// Each value goes through the writer's `field` overload for its type, including the optional
// figures and names.
Json JSONCoder<BlackboxMinuteRecord>::encode(const BlackboxMinuteRecord& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("timestamp", value.timestamp)
        .field("avgCPUPercent", value.avgCPUPercent)
        .field("peakCPUPercent", value.peakCPUPercent)
        .field("avgMemoryPercent", value.avgMemoryPercent)
        .field("avgTempCelsius", value.avgTempCelsius)
        .field("peakTempCelsius", value.peakTempCelsius)
        .field("maxFanRPM", value.maxFanRPM)
        .field("avgWatts", value.avgWatts)
        .field("batteryPercent", value.batteryPercent)
        .field("isPluggedIn", value.isPluggedIn)
        .field("thermalState", value.thermalState)
        .field("topCulpritName", value.topCulpritName)
        .field("topCulpritCPUPercent", value.topCulpritCPUPercent)
        .field("topRAMName", value.topRAMName)
        .field("topRAMBytes", value.topRAMBytes)
        .take();
}

// Seven keys are required (id, timestamp, the two CPU figures, the memory figure, isPluggedIn and
// thermalState). The other nine are read as optionals and stay empty when absent.
BlackboxMinuteRecord JSONCoder<BlackboxMinuteRecord>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return BlackboxMinuteRecord{
        .id = r.required<UUID>("id"),
        .timestamp = r.required<Date>("timestamp"),
        .avgCPUPercent = r.required<double>("avgCPUPercent"),
        .peakCPUPercent = r.required<double>("peakCPUPercent"),
        .avgMemoryPercent = r.required<double>("avgMemoryPercent"),
        .avgTempCelsius = r.optional<double>("avgTempCelsius"),
        .peakTempCelsius = r.optional<double>("peakTempCelsius"),
        .maxFanRPM = r.optional<double>("maxFanRPM"),
        .avgWatts = r.optional<double>("avgWatts"),
        .batteryPercent = r.optional<std::int64_t>("batteryPercent"),
        .isPluggedIn = r.required<bool>("isPluggedIn"),
        .thermalState = r.required<SystemThermalState>("thermalState"),
        .topCulpritName = r.optional<std::string>("topCulpritName"),
        .topCulpritCPUPercent = r.optional<double>("topCulpritCPUPercent"),
        .topRAMName = r.optional<std::string>("topRAMName"),
        .topRAMBytes = r.optional<std::int64_t>("topRAMBytes"),
    };
}

}  // namespace vexo
