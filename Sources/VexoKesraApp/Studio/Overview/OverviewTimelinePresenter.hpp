#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The timeline card: CPU, memory, GPU and CPU temperature over the chosen window on one scale
/// of 0 to 100, or, collapsed, one line of the latest values.
struct OverviewTimelinePresenter {
    /// The window picker's segments and the seconds each one writes.
    static constexpr std::array<const char*, 4> windowLabels{"1m", "2m", "5m", "10m"};
    static constexpr std::array<double, 4> windowSeconds{60, 120, 300, 600};
    static constexpr double chartHeight = 145;

    struct LegendEntry {
        std::string label;
        QColor color;
        bool operator==(const LegendEntry&) const = default;
    };
    struct Model {
        std::string title;
        std::string subtitle;
        bool collapsed = false;
        std::vector<KesraMultiSeriesChartView::Series> series;
        std::vector<LegendEntry> legend;
        /// The segment of the chart window, none when the window is no segment's.
        std::optional<int> selectedWindow;
        std::string collapseLabel;
        std::string collapseSymbol;
        std::string summary;
        bool operator==(const Model&) const = default;
    };

    static Model present(const std::vector<TelemetryHistoryPoint>& windowedHistory, double chartWindowSeconds,
                         const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config, VexoLanguage language);
    /// The collapsed line: CPU, RAM, GPU and the headline temperature of the latest snapshot.
    static std::string collapsedSummary(const SystemKesraSnapshot& snapshot, TemperatureUnit unit, VexoLanguage language);
};

}  // namespace vexo
