#pragma once

#include <array>
#include <optional>
#include <string>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's four vitals tiles, in grid order: memory and swap, cooling and power, the
/// network link, and battery (or disk activity) with the SSD's remaining life.
struct PopoverVitalsPresenter {
    struct Tile {
        std::string symbol;
        std::string title;
        std::string primary;
        std::string secondary;
        QColor tint;

        bool operator==(const Tile&) const = default;
    };

    /// `headlineWatts`: the view model's power figure (the headline power, else the battery's
    /// system load).
    static std::array<Tile, 4> present(const SystemKesraSnapshot& snapshot, std::optional<double> headlineWatts,
                                       const KesraAppConfiguration& config, VexoLanguage language);
};

}  // namespace vexo
