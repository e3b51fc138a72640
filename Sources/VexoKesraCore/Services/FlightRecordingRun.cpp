/*
 * Converts a FlightRecordingRun to and from a JSON object with one key per field, each key spelled
 * as its field. encode chains JSONObjectWriter::field calls and takes the finished object. decode
 * reads every key through JSONObjectReader: required for each plain field and optional for each
 * std::optional field. Each function names the keys on its own, so a key renamed in one must be
 * renamed in the other.
 */
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"

namespace vexo {

Json JSONCoder<FlightRecordingRun>::encode(const FlightRecordingRun& value) {
    // All twenty fields are written in declaration order, and take() hands over the object the
    // chain built.
    return JSONObjectWriter()
        .field("id", value.id)
        .field("label", value.label)
        .field("startedAt", value.startedAt)
        .field("endedAt", value.endedAt)
        .field("durationSeconds", value.durationSeconds)
        .field("sampleCount", value.sampleCount)
        .field("avgCPUPercent", value.avgCPUPercent)
        .field("peakCPUPercent", value.peakCPUPercent)
        .field("avgPCoreMHz", value.avgPCoreMHz)
        .field("peakPCoreMHz", value.peakPCoreMHz)
        .field("avgTempCelsius", value.avgTempCelsius)
        .field("peakTempCelsius", value.peakTempCelsius)
        .field("peakFanRPM", value.peakFanRPM)
        .field("peakMetalVRAMBytes", value.peakMetalVRAMBytes)
        .field("avgWatts", value.avgWatts)
        .field("peakWatts", value.peakWatts)
        .field("totalWattHours", value.totalWattHours)
        .field("throttledSeconds", value.throttledSeconds)
        .field("minHealthScore", value.minHealthScore)
        .field("batteryDeltaPercent", value.batteryDeltaPercent)
        .take();
}

FlightRecordingRun JSONCoder<FlightRecordingRun>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // C++ requires designated initializers in the struct's declaration order, and evaluates them
    // in the order written, so a field moved in FlightRecordingRun has to move here too.
    return FlightRecordingRun{
        .id = r.required<UUID>("id"),
        .label = r.required<std::string>("label"),
        .startedAt = r.required<Date>("startedAt"),
        .endedAt = r.required<Date>("endedAt"),
        .durationSeconds = r.required<double>("durationSeconds"),
        .sampleCount = r.required<std::int64_t>("sampleCount"),
        .avgCPUPercent = r.required<double>("avgCPUPercent"),
        .peakCPUPercent = r.required<double>("peakCPUPercent"),
        .avgPCoreMHz = r.optional<double>("avgPCoreMHz"),
        .peakPCoreMHz = r.optional<double>("peakPCoreMHz"),
        .avgTempCelsius = r.optional<double>("avgTempCelsius"),
        .peakTempCelsius = r.optional<double>("peakTempCelsius"),
        .peakFanRPM = r.optional<double>("peakFanRPM"),
        .peakMetalVRAMBytes = r.required<std::int64_t>("peakMetalVRAMBytes"),
        .avgWatts = r.optional<double>("avgWatts"),
        .peakWatts = r.optional<double>("peakWatts"),
        .totalWattHours = r.optional<double>("totalWattHours"),
        .throttledSeconds = r.required<double>("throttledSeconds"),
        .minHealthScore = r.required<std::int64_t>("minHealthScore"),
        .batteryDeltaPercent = r.optional<std::int64_t>("batteryDeltaPercent"),
    };
}

}  // namespace vexo
