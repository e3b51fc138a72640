#pragma once

#include <cstdint>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Services/SessionTelemetrySummary.hpp"
#include "VexoKit/Utilities/SteadyClock.hpp"

namespace vexo {

/// What the overview page itself decides: which sections it shows, the health score's colour and
/// the two slices of the history its cards draw.
struct OverviewPagePresenter {
    /// The most points any of the page's sparklines shows, and what the timeline falls back to.
    static constexpr std::size_t sparklinePointCount = 60;
    /// The hero cards' grid: columns of at least 255 points, 12 apart, rows 12 apart.
    static constexpr double heroMinimumColumnWidth = 255;
    static constexpr double heroSpacing = 12;

    /// The timeline's points: those taken at or after `now` − `windowSeconds` on the steady
    /// clock (`times` holds when each point of `history` was taken), in stored order, when there
    /// are at least two; otherwise the last 60 points of the history.
    static std::vector<TelemetryHistoryPoint> windowedHistory(const std::vector<TelemetryHistoryPoint>& history,
                                                              const std::vector<SteadyTime>& times,
                                                              double windowSeconds, SteadyTime now);
    /// The last 60 points of the history (all of it when shorter), oldest first.
    static std::vector<TelemetryHistoryPoint> sparklineWindow(const std::vector<TelemetryHistoryPoint>& history);
    /// 85 and up `success`, 60 to 84 `warning`, below `danger`.
    static QColor scoreColor(std::int64_t score);
    /// The session strip needs two samples.
    static bool showsSessionStrip(const SessionTelemetrySummary& summary) { return summary.sampleCount >= 2; }
};

}  // namespace vexo
