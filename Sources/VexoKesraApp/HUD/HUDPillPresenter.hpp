#pragma once

#include <optional>
#include <vector>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

namespace vexo {

/// The horizontal pill: one cell per enabled metric in the stored order, divided by thin rules,
/// with the CPU sparkline beside the CPU cell.
struct HUDPillPresenter {
    struct Cell {
        KesraMetricKind metric;
        HUDReading reading;
        /// A divider stands before every visible cell but the first.
        bool dividerBefore = false;
        /// The last 24 CPU loads after the CPU cell, with sparklines on and two points or more.
        std::optional<std::vector<double>> sparkline;
        bool operator==(const Cell&) const = default;
    };

    struct Model {
        QColor accent;
        std::vector<Cell> cells;
        bool operator==(const Model&) const = default;
    };

    static Model present(const DesktopHUDInput& input);
    /// A metric's cell; none for virtual memory while VexoMemra is not installed.
    static std::optional<HUDReading> cell(KesraMetricKind metric, const DesktopHUDInput& input);
};

}  // namespace vexo
