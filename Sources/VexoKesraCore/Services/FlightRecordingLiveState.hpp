#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vexo {

/// What the recording banner shows while a flight recording runs.
struct FlightRecordingLiveState {
    bool isRecording{};
    std::string label{};
    double elapsedSeconds{};
    std::int64_t sampleCount{};
    std::optional<double> peakTempCelsius{};
    std::optional<double> peakPCoreMHz{};
    std::optional<double> avgWatts{};
    std::optional<double> totalWattHours{};

    /// Not recording, empty label, nothing counted, every figure absent.
    static FlightRecordingLiveState idle() { return {}; }

    bool operator==(const FlightRecordingLiveState&) const = default;
};

}  // namespace vexo
