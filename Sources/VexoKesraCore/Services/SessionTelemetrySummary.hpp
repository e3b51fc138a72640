#pragma once

#include <cstdint>
#include <optional>

namespace vexo {

/// Averages and peaks over the history points held at one moment. The optional figures are
/// absent when no point carries the reading.
struct SessionTelemetrySummary {
    std::int64_t sampleCount{};
    /// From the first to the last point; 0 for one point or when the clock went back.
    double durationSeconds{};
    double avgCPUPercent{};
    double peakCPUPercent{};
    std::optional<double> avgTempCelsius{};
    std::optional<double> peakTempCelsius{};
    std::optional<double> peakPCoreMHz{};
    std::optional<double> peakFanRPM{};
    std::optional<double> avgWatts{};
    std::optional<double> peakWatts{};
    /// Duration × average power; only from one second of history on.
    std::optional<double> estimatedWattHours{};

    bool operator==(const SessionTelemetrySummary&) const = default;
};

}  // namespace vexo
