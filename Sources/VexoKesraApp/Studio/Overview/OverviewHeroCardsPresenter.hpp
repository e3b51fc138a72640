#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

namespace vexo {

/// What each of the overview's six hero cards shows: CPU, memory, thermals and fans, GPU, power
/// and battery, network and disk. Every text is finished (translated, formatted in the C locale).
struct OverviewHeroCardsPresenter {
    /// One label and value row. The virtual-RAM look sets label and value bold in one colour.
    struct StatLine {
        std::string label;
        std::string value;
        QColor valueColor;
        bool isVirtualRAM = false;
        bool operator==(const StatLine&) const = default;
    };
    /// The element at the trailing end of a card's title row.
    struct Trailing {
        enum class Kind { none, text, badge };
        Kind kind = Kind::none;
        std::string text{};
        QColor color{};
        /// The plain text's font (a badge is always caption 2, bold).
        KesraFontDescriptor font{};
        bool operator==(const Trailing&) const = default;
    };
    struct Gauge {
        double progress = 0;
        QColor color;
        std::string valueText;
        std::string labelText;
        bool operator==(const Gauge&) const = default;
    };
    struct Sparkline {
        std::vector<double> values;
        QColor color;
        double minValue = 0;
        double maxValue = 100;
        bool operator==(const Sparkline&) const = default;
    };
    /// The network card's startup volume: name, free space and fill.
    struct Volume {
        std::string name;
        std::string freeText;
        double progress = 0;
        bool operator==(const Volume&) const = default;
    };
    struct Card {
        std::string title;
        std::string symbolName;
        QColor titleColor;
        Trailing trailing{};
        /// Present on every card but the network and disk card, with its stat lines beside it.
        std::optional<Gauge> gauge{};
        std::vector<StatLine> statLines{};
        std::optional<Sparkline> sparkline{};
        /// The network and disk card's four rate lines and its volume block.
        std::vector<StatLine> rateLines{};
        std::optional<Volume> volume{};
        bool operator==(const Card&) const = default;
    };

    /// Everything the six cards read.
    struct Inputs {
        const SystemKesraSnapshot& snapshot;
        /// The sparklines' slice: the last 60 points of the history.
        const std::vector<TelemetryHistoryPoint>& sparklineHistory;
        const KesraAppConfiguration& config;
        VexoLanguage language;
        std::int64_t performanceCores;
        bool isVexoMemraInstalled;
        const VexoVirtualMemorySummary& virtualMemory;
        /// The view model's one power figure.
        std::optional<double> headlineWatts;
    };

    static Card cpu(const Inputs& inputs);
    static Card memory(const Inputs& inputs);
    static Card thermal(const Inputs& inputs);
    static Card gpu(const Inputs& inputs);
    static Card powerBattery(const Inputs& inputs);
    static Card networkDisk(const Inputs& inputs);
    /// The six in the grid's order.
    static std::array<Card, 6> all(const Inputs& inputs);

    /// 88 and up `danger`, 70 up to 88 `warning`, else the accent (unrounded values).
    static QColor cpuLoadColor(double percent, const QColor& accent);
    static QColor pressureColor(MemoryPressureLevel level);
    /// (headline − 25) / 80 within 0.05…1; 0.125 without a headline.
    static double thermalProgress(std::optional<double> headlineCelsius);
    /// max(1.15 × the largest value, 30).
    static double powerScaleTop(const std::vector<double>& values);
    /// The virtual RAM line's value: "Standby" under a byte of virtual RAM, else used / total.
    static std::string virtualRAMText(const VexoVirtualMemorySummary& summary, VexoLanguage language);

    /// The fixed colours of the GPU and network cards.
    static QColor gpuColor();
    static QColor networkBlue();
    static QColor diskWritePink();
};

}  // namespace vexo
