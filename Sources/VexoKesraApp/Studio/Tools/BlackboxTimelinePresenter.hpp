#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Services/BlackboxMinuteRecord.hpp"
#include "VexoKesraCore/Services/BlackboxWindowReport.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// What the 24-hour blackbox page shows of the view model's window records and their report:
/// header texts, the four summary tiles, the timeline chart, the culprit leaderboard and the
/// minute log. Every text is finished (translated, formatted in the C locale).
struct BlackboxTimelinePresenter {
    /// The window choices of the segmented control, in hours.
    static constexpr std::array<double, 5> windowChoices{1, 3, 6, 12, 24};
    /// Rows of the minute log.
    static constexpr std::size_t minuteLogRows = 24;
    /// Records further apart than this break the chart's lines (minutes with no sample).
    static constexpr double chartGapSeconds = 90;
    /// The chart's shared scale: degrees Celsius and percent.
    static constexpr double chartMaxValue = 105;

    struct Tile {
        std::string symbol;
        std::string title;
        std::string value;
        std::string detail;
        QColor color;
        bool operator==(const Tile&) const = default;
    };
    struct LegendItem {
        std::string label;
        QColor color;
        bool operator==(const LegendItem&) const = default;
    };
    struct Chart {
        std::string title;
        std::array<LegendItem, 3> legend;
        /// Fewer than two records: the empty state stands in place of the chart.
        bool isEmpty = true;
        std::string emptyText;
        std::vector<KesraMultiSeriesChartView::Series> series;
        std::string firstTime;
        std::string lastTime;
    };
    struct CulpritRow {
        std::string id;
        std::string name;
        std::string minutes;
        std::string peakCPU;
        std::string peakTemp;
        QColor tempColor;
        bool operator==(const CulpritRow&) const = default;
    };
    struct MinuteRow {
        UUID id;
        std::string time;
        std::string cpu;
        std::string temp;
        QColor tempColor;
        std::optional<std::string> battery;
        std::optional<std::string> watts;
        std::optional<std::string> culprit;
        bool operator==(const MinuteRow&) const = default;
    };
    struct Page {
        QColor accent;
        std::string title;
        std::string subtitle;
        std::string snapshotText;
        std::string exportToolTip;
        std::string clearToolTip;
        bool showsClear = false;
        /// Index into `windowChoices`; -1 when the window is none of them.
        int windowIndex = -1;
        std::array<Tile, 4> tiles;
        Chart chart;
        std::string culpritTitle;
        std::vector<CulpritRow> culprits;
        std::string minuteLogTitle;
        std::string minuteCount;
        std::vector<MinuteRow> minutes;
        std::string noMinutesText;
    };

    static Page present(const std::vector<BlackboxMinuteRecord>& records, const BlackboxWindowReport& report,
                        double windowHours, const KesraAppConfiguration& config, VexoLanguage language);

    static std::array<Tile, 4> tiles(const BlackboxWindowReport& report, const KesraAppConfiguration& config,
                                     VexoLanguage language);
    static Chart chart(const std::vector<BlackboxMinuteRecord>& records, const QColor& accent, VexoLanguage language);
    /// The chart's series: one point per record, a missing reading as a gap (not a number), and
    /// one gap more between records further apart than `chartGapSeconds`.
    static std::vector<KesraMultiSeriesChartView::Series> chartSeries(const std::vector<BlackboxMinuteRecord>& records,
                                                                      const QColor& accent);
    static std::vector<CulpritRow> culprits(const BlackboxWindowReport& report, const KesraAppConfiguration& config);
    /// The newest `minuteLogRows` records, newest first.
    static std::vector<MinuteRow> minutes(const std::vector<BlackboxMinuteRecord>& records,
                                          const KesraAppConfiguration& config);
    static MinuteRow minuteRow(const BlackboxMinuteRecord& record, const KesraAppConfiguration& config);

    /// "HH:mm" on the 24-hour clock in the local time zone.
    static std::string timeLabel(Date date);
    /// The time label, " • " and the blamed process ("System" when none).
    static std::string topProcessText(const BlackboxMinuteRecord& record);
    /// "+d%" from 1 on, else "d%"; "--" when absent.
    static std::string batteryDeltaText(std::optional<std::int64_t> delta);
    /// A temperature in the configured unit with one decimal; "--" when absent.
    static std::string temperatureText(std::optional<double> celsius, TemperatureUnit unit);
};

}  // namespace vexo
