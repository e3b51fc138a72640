#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Services/FlightRecordingLiveState.hpp"
#include "VexoKesraCore/Services/FlightRecordingRun.hpp"
#include "VexoKesraCore/Services/FlightRunComparison.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// What the flight recorder page shows: the recorder card, the live banner, the A/B comparison
/// and the saved runs. Also the page's pick rules. Every text is finished (translated, formatted
/// in the C locale).
struct FlightRecorderPresenter {
    /// Deltas smaller than this in magnitude are drawn as unchanged.
    static constexpr double deltaNeutralBelow = 0.01;

    /// The runs picked as A (baseline) and B (candidate).
    struct Picks {
        std::optional<UUID> baseline;
        std::optional<UUID> candidate;
        bool operator==(const Picks&) const = default;
    };
    /// A KPI or delta tile.
    struct Tile {
        std::string title;
        std::string value;
        QColor tint;
        bool operator==(const Tile&) const = default;
    };
    struct Control {
        QColor accent;
        std::string title;
        std::string help;
        std::string placeholder;
        bool isRecording = false;
        /// "Start Recording" or "Stop & Save Run".
        std::string buttonText;
        std::string buttonSymbol;
    };
    struct Banner {
        std::string heading;
        std::string status;
        std::array<Tile, 4> tiles;
    };
    struct Comparison {
        std::string heading;
        std::string clearText;
        std::vector<Tile> tiles;
    };
    struct RunRow {
        UUID id;
        std::string label;
        std::string subline;
        std::string cpu;
        std::string clock;
        std::string temp;
        QColor tempColor;
        std::string energy;
        std::string vram;
        bool isA = false;
        bool isB = false;
        bool operator==(const RunRow&) const = default;
    };
    struct SavedRuns {
        std::string heading;
        std::string clearAllText;
        bool showsClearAll = false;
        std::string tip;
        std::string emptyText;
        std::vector<RunRow> rows;
    };

    static Control control(const FlightRecordingLiveState& live, const KesraAppConfiguration& config,
                           VexoLanguage language);
    /// Present only while recording.
    static std::optional<Banner> banner(const FlightRecordingLiveState& live, const KesraAppConfiguration& config,
                                        VexoLanguage language);
    /// None without both picks, for one run picked twice, or when either run is not in `runs`.
    static std::optional<FlightRunComparison> comparison(const std::vector<FlightRecordingRun>& runs,
                                                         const Picks& picks);
    static std::optional<Comparison> comparisonCard(const std::vector<FlightRecordingRun>& runs, const Picks& picks,
                                                    VexoLanguage language);
    static SavedRuns savedRuns(const std::vector<FlightRecordingRun>& runs, const Picks& picks,
                               const KesraAppConfiguration& config, VexoLanguage language);
    static RunRow runRow(const FlightRecordingRun& run, const Picks& picks, const KesraAppConfiguration& config);

    /// A on a run: clears A when it is already that run, else picks it.
    static Picks toggledA(Picks picks, const UUID& id);
    static Picks toggledB(Picks picks, const UUID& id);
    /// Drops the picks that name a deleted run.
    static Picks afterDeleting(Picks picks, const UUID& id);

    /// `textSecondary` below `deltaNeutralBelow` in magnitude, `success` when negative, else `danger`.
    static QColor deltaTint(double delta);
    /// The run's start as an abbreviated date and short time in the user's locale.
    static std::string startText(const FlightRecordingRun& run);
    /// "CPU a%/p%", each rounded half away from zero.
    static std::string cpuText(double average, double peak);
};

}  // namespace vexo
