/*
 * Picks the slices of telemetry history the overview page draws and colours its health score.
 * windowedHistory keeps the points whose steady-clock timestamps fall inside the window, and hands
 * over to sparklineWindow's tail when fewer than two survive. scoreColor maps the score to three
 * design tokens by threshold.
 */
#include "VexoKesraApp/Studio/Overview/OverviewPagePresenter.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

std::vector<TelemetryHistoryPoint> OverviewPagePresenter::windowedHistory(
    const std::vector<TelemetryHistoryPoint>& history, const std::vector<SteadyTime>& times, double windowSeconds,
    SteadyTime now) {
    std::vector<TelemetryHistoryPoint> selected;
    // A window that is not a finite span (never set so) keeps every point.
    const bool bounded = std::isfinite(windowSeconds) && std::abs(windowSeconds) < 1e9;
    // An unbounded window uses SteadyTime::min() as the cutoff, so every timestamp passes; with
    // windowSeconds 30, only points taken in the last 30 seconds before now are kept.
    const SteadyTime cutoff =
        bounded ? now - std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(windowSeconds))
                : SteadyTime::min();
    // History and times are paired by index, only up to the shorter length, so extra entries in
    // either vector are ignored.
    for (std::size_t i = 0; i < std::min(history.size(), times.size()); ++i) {
        if (times[i] >= cutoff) selected.push_back(history[i]);
    }
    // One selected point or none, including an empty window, falls back to the last 60 points.
    if (selected.size() >= 2) return selected;
    return sparklineWindow(history);
}

std::vector<TelemetryHistoryPoint> OverviewPagePresenter::sparklineWindow(const std::vector<TelemetryHistoryPoint>& history) {
    const std::size_t count = std::min(history.size(), sparklinePointCount);
    // count never exceeds history.size(), so the start iterator stays in range; an empty history
    // yields an empty vector.
    return {history.end() - static_cast<std::ptrdiff_t>(count), history.end()};
}

QColor OverviewPagePresenter::scoreColor(std::int64_t score) {
    if (score >= 85) return VexoGlassTokens::success();
    if (score >= 60) return VexoGlassTokens::warning();
    return VexoGlassTokens::danger();
}

}  // namespace vexo
