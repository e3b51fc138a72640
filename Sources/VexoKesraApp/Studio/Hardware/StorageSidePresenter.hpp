#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraCore/Models/DiskSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the storage side of the memory and storage page shows: the drive-health card of the NVMe
/// drive, the disk throughput card with its chart and the mounted-volumes card. Every text is
/// finished (translated, formatted in the C locale).
struct StorageSidePresenter {
    /// A figure tile: title, value, an optional caption and the value's colour.
    struct Tile {
        std::string title;
        std::string value;
        std::string caption{};
        QColor color;
        bool operator==(const Tile&) const = default;
    };
    struct DriveHealth {
        std::string title;
        std::string modelName;
        QColor healthColor;
        double gaugeProgress = 0;
        std::string gaugeValue;
        std::string gaugeLabel;
        std::vector<Tile> tiles;
        /// Present while VexoSweep is installed.
        std::optional<std::string> cleanButtonText;
    };
    struct Badge {
        std::string text;
        QColor color;
        bool operator==(const Badge&) const = default;
    };
    struct Throughput {
        std::string title;
        std::optional<Badge> ssdTemperature;
        std::vector<Tile> rateTiles;
        /// Absent while heavy charts are collapsed.
        std::optional<std::vector<KesraMultiSeriesChartView::Series>> chartSeries;
        double chartScale = 0;
    };
    struct VolumeRow {
        std::string id;
        std::string name;
        std::string mountPath;
        std::string usage;
        double progress = 0;
        QColor barColor;
        bool operator==(const VolumeRow&) const = default;
    };
    struct Volumes {
        std::string title;
        std::vector<VolumeRow> rows;
    };

    /// Violet: reading.
    static QColor violet();
    /// Pink: writing.
    static QColor pink();
    /// Mint: a volume's fill.
    static QColor mint();

    /// Points of the history the chart shows: the most recent ones.
    static constexpr std::size_t chartWindowPoints = 90;
    /// The chart's lowest top, in bytes per second.
    static constexpr double minimumChartScale = 10'000'000;
    /// A volume filled above this share is drawn in the danger colour.
    static constexpr double volumeDangerPercent = 88;

    /// Danger on a critical warning or a media error; else by the remaining life: danger below
    /// 50 %, warning below 80 %, success from there.
    static QColor healthColor(const NVMeSmartSnapshot& smart);
    static DriveHealth driveHealth(const NVMeSmartSnapshot& smart, TemperatureUnit unit, bool isVexoSweepInstalled,
                                   VexoLanguage language);

    /// The last `chartWindowPoints` points of the history, oldest first (all of them when fewer).
    static std::span<const TelemetryHistoryPoint> chartWindow(const std::vector<TelemetryHistoryPoint>& history);
    /// 1.15 × the largest read or write rate of the window, at least `minimumChartScale`;
    /// 1.15 × `minimumChartScale` for an empty window.
    static double chartScale(std::span<const TelemetryHistoryPoint> window);
    /// An operation rate rounded half away from zero and " IOPS"; "-- IOPS" when the rate is not
    /// a number or beyond the 64-bit range.
    static std::string iopsCaption(double iops);
    static Throughput throughput(const DiskSnapshot& disk, std::optional<double> ssdCelsius,
                                 const std::vector<TelemetryHistoryPoint>& history, TemperatureUnit unit,
                                 bool collapseHeavyCharts, VexoLanguage language);

    static VolumeRow volumeRow(const VolumeUsageEntry& volume);
    static Volumes volumes(const std::vector<VolumeUsageEntry>& entries, VexoLanguage language);
};

}  // namespace vexo
