#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDGaugeReading.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"
#include "VexoKesraCore/Models/CoreLoadEntry.hpp"
#include "VexoKesraCore/Models/SiliconClockPowerSnapshot.hpp"

namespace vexo {

/// The compact card: a header, up to three ring gauges, an optional trend row (CPU sparkline and
/// per-core bars) and a list of metric rows, each shown while its metric is enabled and its
/// data exist.
struct HUDCompactCardPresenter {
    struct Header {
        QColor thermalDot;
        bool showsLock = false;
        /// The headline power ("12W") while power is enabled and known.
        std::optional<std::string> powerBadge;
        /// The help text of the button that opens the Studio.
        std::string openStudioHelp;
        bool operator==(const Header&) const = default;
    };

    struct Trend {
        /// "P<n> E<n>" with performance cores; absent without.
        std::optional<std::string> clusterText;
        /// The last 45 CPU loads, oldest first.
        std::vector<double> cpuValues;
        /// The cores tile, with its title; absent without per-core bars.
        std::optional<std::vector<CoreLoadEntry>> cores;
        std::string coresTitle;
        bool operator==(const Trend&) const = default;
    };

    /// One line of the row list: a symbol, a label and a value in the accent colour.
    struct MetricRow {
        std::string id;
        std::string symbol;
        std::string label;
        std::string value;
        QColor accent;
        bool operator==(const MetricRow&) const = default;
    };

    struct Model {
        QColor accent;
        Header header;
        std::vector<HUDGaugeReading> gauges;
        std::optional<Trend> trend;
        /// The virtual-memory card, first in the row list when shown.
        std::optional<HUDVirtualMemoryCardPresenter::Model> virtualMemory;
        std::vector<MetricRow> rows;
        bool operator==(const Model&) const = default;
    };

    static Model present(const DesktopHUDInput& input);

    /// The clock row's value: the P-core clock ("--" when not above 0), then " · GPU <n>M" when the
    /// GPU clock is known.
    static std::string clockText(const SiliconClockPowerSnapshot& silicon);
};

}  // namespace vexo
