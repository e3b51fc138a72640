#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The live clocks and sub-package power card: three clock tiles, each scaled to its own
/// cluster's highest clock, and the power texts the snapshot has. A figure the machine does not
/// report reads "--" (a clock) or is left out (a power text); nothing is estimated.
struct SiliconFrequencyPowerPresenter {
    static constexpr double tileColumnWidth = 185;

    struct ClockTile {
        std::string title;
        /// "Max " and the highest clock, only while the highest clock is known.
        std::optional<std::string> maximum;
        std::string value;
        double progress{};
        QColor color;
        bool operator==(const ClockTile&) const = default;
    };
    struct PowerText {
        std::string text;
        QColor color;
        bool operator==(const PowerText&) const = default;
    };
    struct Model {
        std::string title;
        std::string badge;
        QColor accent;
        std::vector<ClockTile> tiles;
        std::vector<PowerText> power;
        bool operator==(const Model&) const = default;
    };

    /// 0 without both clocks or with a highest clock not above 0; else current / highest within
    /// 0.05…1 (not a number → 0.05).
    static double progress(std::optional<double> currentMHz, std::optional<double> maxMHz);
    static ClockTile clockTile(std::string title, std::optional<double> currentMHz, std::optional<double> maxMHz,
                               const QColor& color);
    static Model present(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
                         VexoLanguage language);
};

}  // namespace vexo
