#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/CoreLoadEntry.hpp"
#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's CPU and thermal sparklines with their headers, and the per-core bars with the
/// cluster averages.
struct PopoverSparklineCoresPresenter {
    /// How many of the latest history points the sparklines show.
    static constexpr std::size_t historyWindow = 60;

    struct Model {
        QColor accent;
        /// "CPU 37%".
        std::string cpuTitle;
        /// "U 25% · S 12%".
        std::string cpuSplit;
        std::vector<double> cpuValues;
        std::string thermalTitle;
        QColor thermalColor;
        /// One decimal in the configured unit ("54.3°C"), or "--".
        std::string thermalValue;
        /// Degrees Celsius, whatever the unit shown.
        std::vector<double> thermalValues;
        bool showsPerCore;
        std::string perCoreTitle;
        /// "P-Core 45% · E-Core 12%" when the machine has performance cores.
        std::optional<std::string> clusterSummary;
        std::vector<CoreLoadEntry> cores;
        /// The efficiency cores' colour: sRGB (56, 232, 255).
        QColor efficiencyColor;

        bool operator==(const Model&) const = default;
    };

    static Model present(const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
                         const KesraAppConfiguration& config, const HardwareProfile& profile, VexoLanguage language);
};

}  // namespace vexo
