#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDGaugeReading.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"
#include "VexoKesraCore/Models/CoreLoadEntry.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"

namespace vexo {

/// The pro telemetry layout: header with the thermal badge, four gauges, the CPU load and
/// temperature sparklines, the per-core block, three mini tiles, the virtual-memory card, the
/// three busiest processes and up to three pinned sensors. It ignores the enabled metrics.
struct HUDProTelemetryPresenter {
    struct Header {
        std::string title;
        std::string chipName;
        std::string thermalText;
        QColor thermalColor;
        bool operator==(const Header&) const = default;
    };

    struct Sparklines {
        std::string cpuTitle;
        std::vector<double> cpuValues;
        std::string temperatureTitle;
        /// The CPU temperatures present among the last 60 points, oldest first.
        std::vector<double> temperatureValues;
        QColor temperatureColor;
        bool operator==(const Sparklines&) const = default;
    };

    struct PerCore {
        std::string title;
        /// "Load " and the one-minute load average.
        std::string loadText;
        std::vector<CoreLoadEntry> cores;
        bool operator==(const PerCore&) const = default;
    };

    struct ProcessRow {
        TopProcessEntry process;
        /// The process's name as it is shown.
        std::string name;
        std::string cpuText;
        QColor cpuColor;
        std::string memoryText;
        bool operator==(const ProcessRow&) const = default;
    };

    struct Processes {
        std::string title;
        std::vector<ProcessRow> rows;
        bool operator==(const Processes&) const = default;
    };

    struct Model {
        QColor accent;
        Header header;
        std::vector<HUDGaugeReading> gauges;
        std::optional<Sparklines> sparklines;
        std::optional<PerCore> perCore;
        /// Fan, power and network.
        std::vector<HUDReading> miniTiles;
        std::optional<HUDVirtualMemoryCardPresenter::Model> virtualMemory;
        std::optional<Processes> processes;
        std::vector<HUDReading> pinnedTiles;
        bool operator==(const Model&) const = default;
    };

    static Model present(const DesktopHUDInput& input);
};

}  // namespace vexo
