#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The unified-memory AI card: how full the GPU working set is and how much room is left for a
/// local language model, in one risk colour shared by the ring, the badge, the headroom tile and
/// the bar.
struct MetalAIMemoryPresenter {
    struct Tile {
        std::string title;
        std::string value;
        QColor color;
        bool operator==(const Tile&) const = default;
    };
    struct Model {
        std::string title;
        bool showsUnifiedPill{};
        std::string badge;
        QColor riskColor;
        /// Ring and bar: `ceilingUsagePercent` / 100.
        double progress{};
        std::string ringText;
        std::vector<Tile> tiles;
        std::string caption;
        std::string usage;
        bool operator==(const Model&) const = default;
    };

    static QColor riskColor(MetalSwapRiskLevel risk);
    /// Turkish for Turkish, English for every other language.
    static std::string badge(MetalSwapRiskLevel risk, VexoLanguage language);
    /// The Neural Engine and GPU power: "0.3W / 4.3W", "ANE 0.03 W", "GPU 4.3 W" or "--".
    static std::string formatAIPower(std::optional<double> aneWatts, std::optional<double> gpuWatts);
    static Model present(const SystemKesraSnapshot& snapshot, VexoLanguage language);
};

}  // namespace vexo
