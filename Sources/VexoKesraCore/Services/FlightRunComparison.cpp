/*
 * Builds a comparison of two saved runs by copying both and subtracting each baseline figure from
 * the candidate's.
 */
#include "VexoKesraCore/Services/FlightRunComparison.hpp"

namespace vexo {

namespace {

// For example, baseline and candidate peaks of 80 and 92 °C give 12.
std::optional<double> delta(const std::optional<double>& baseline, const std::optional<double>& candidate) {
    if (!baseline || !candidate) return std::nullopt;
    return *candidate - *baseline;
}

}  // namespace

FlightRunComparison FlightRunComparison::compare(const FlightRecordingRun& baseline,
                                                 const FlightRecordingRun& candidate) {
    // Duration and throttled time are plain doubles in every run, so those two deltas are always
    // set; only the three optional figures can come out absent.
    return FlightRunComparison{
        .baseline = baseline,
        .candidate = candidate,
        .durationDeltaSeconds = candidate.durationSeconds - baseline.durationSeconds,
        .peakTempDeltaCelsius = delta(baseline.peakTempCelsius, candidate.peakTempCelsius),
        .avgWattsDelta = delta(baseline.avgWatts, candidate.avgWatts),
        .energyWhDelta = delta(baseline.totalWattHours, candidate.totalWattHours),
        .throttledDeltaSeconds = candidate.throttledSeconds - baseline.throttledSeconds,
    };
}

}  // namespace vexo
