#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The CPU and GPU page's own cards: the CPU summary, the per-core matrix grouped by cluster and
/// the GPU card, plus which optional cards the page shows for a snapshot.
struct CPUGPUDetailPresenter {
    /// Points of history the sparklines draw, newest last.
    static constexpr std::size_t historyWindowCount = 120;
    static constexpr double summaryColumnWidth = 140;
    static constexpr double coreColumnWidth = 112;

    /// One percentage block: title, "37.5%", bar and colour.
    struct MetricBlock {
        std::string title;
        std::string valueText;
        double progress{};
        QColor color;
        bool operator==(const MetricBlock&) const = default;
    };
    struct Summary {
        std::string chipName;
        /// The core summary, " • " and the architecture.
        std::string subtitle;
        std::string loadLabel;
        std::string loadAverages;
        QColor accent;
        std::vector<MetricBlock> blocks;
        std::vector<double> sparkline;
        bool operator==(const Summary&) const = default;
    };
    struct CoreTile {
        std::int64_t id{};
        std::string title;
        std::string percentText;
        double progress{};
        QColor color;
        bool operator==(const CoreTile&) const = default;
    };
    struct CoreGroup {
        CoreClusterKind cluster{};
        std::string title;
        QColor color;
        std::vector<CoreTile> tiles;
        bool operator==(const CoreGroup&) const = default;
    };
    struct Matrix {
        std::string title;
        /// "P-Core Avg: …" only while the machine has performance cores.
        std::optional<std::string> averages;
        std::vector<CoreGroup> groups;
        bool operator==(const Matrix&) const = default;
    };
    struct Temperature {
        std::string text;
        QColor color;
        bool operator==(const Temperature&) const = default;
    };
    struct GPU {
        std::string title;
        std::optional<Temperature> temperature;
        std::vector<MetricBlock> blocks;
        std::string inUseLabel;
        std::string inUseValue;
        std::string allocatedLabel;
        std::string allocatedValue;
        std::vector<double> sparkline;
        bool operator==(const GPU&) const = default;
    };
    struct Page {
        bool showsClocks{};
        bool showsAI{};
        bool operator==(const Page&) const = default;
    };

    static Page page(const SystemKesraSnapshot& snapshot);
    /// The newest `historyWindowCount` points (all of them when fewer), oldest first.
    static std::vector<TelemetryHistoryPoint> historyWindow(const std::vector<TelemetryHistoryPoint>& history);
    static MetricBlock metricBlock(std::string title, double value, const QColor& color);
    static Summary summary(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot,
                           const std::vector<TelemetryHistoryPoint>& history, const KesraAppConfiguration& config,
                           VexoLanguage language);
    /// Danger from 88 %, warning from 70 %, else the group's colour.
    static QColor tileColor(double percent, const QColor& groupColor);
    static CoreTile coreTile(const CoreLoadEntry& entry, const QColor& groupColor);
    static Matrix matrix(const CPUSnapshot& cpu, const KesraAppConfiguration& config, VexoLanguage language);
    static GPU gpu(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                   const KesraAppConfiguration& config, VexoLanguage language);
};

}  // namespace vexo
