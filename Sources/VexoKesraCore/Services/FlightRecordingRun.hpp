#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/TextLengthLimit.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One finished flight recording: the summary of every snapshot ingested between its start and
/// its stop. Dates are kept at whole seconds in its JSON form.
struct FlightRecordingRun {
    /// A label names a task ("Xcode Release Build, Llama 70B MLX") on one line of the run list,
    /// the live banner and the comparison; 100 characters name any task and still fit there.
    static constexpr TextLengthLimit labelLimit{100};

    UUID id{};
    std::string label{};
    Date startedAt{};
    /// As the recorder writes it: `startedAt` plus `durationSeconds`.
    Date endedAt{};
    /// At least 0.5.
    double durationSeconds{};
    /// At least 1.
    std::int64_t sampleCount{};
    double avgCPUPercent{};
    double peakCPUPercent{};
    std::optional<double> avgPCoreMHz{};
    std::optional<double> peakPCoreMHz{};
    std::optional<double> avgTempCelsius{};
    std::optional<double> peakTempCelsius{};
    std::optional<double> peakFanRPM{};
    std::int64_t peakMetalVRAMBytes{};
    std::optional<double> avgWatts{};
    std::optional<double> peakWatts{};
    std::optional<double> totalWattHours{};
    double throttledSeconds{};
    std::int64_t minHealthScore{};
    /// Charge at the last sample minus at the first one that reported a battery.
    std::optional<std::int64_t> batteryDeltaPercent{};

    bool operator==(const FlightRecordingRun&) const = default;
};

template <>
struct JSONCoder<FlightRecordingRun> {
    static Json encode(const FlightRecordingRun& value);
    static FlightRecordingRun decode(const Json& json);
};

}  // namespace vexo
