#pragma once

#include <optional>

#include "VexoKesraCore/Services/FlightRecordingRun.hpp"

namespace vexo {

/// Two saved runs side by side; every delta is candidate minus baseline.
struct FlightRunComparison {
    FlightRecordingRun baseline{};
    FlightRecordingRun candidate{};
    double durationDeltaSeconds{};
    /// Absent when either run lacks the figure.
    std::optional<double> peakTempDeltaCelsius{};
    std::optional<double> avgWattsDelta{};
    std::optional<double> energyWhDelta{};
    double throttledDeltaSeconds{};

    static FlightRunComparison compare(const FlightRecordingRun& baseline, const FlightRecordingRun& candidate);

    bool operator==(const FlightRunComparison&) const = default;
};

}  // namespace vexo
