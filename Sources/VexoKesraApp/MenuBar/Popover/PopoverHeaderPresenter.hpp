#pragma once

#include <optional>
#include <string>

#include <QColor>

#include "VexoKesraCore/Models/HardwareProfile.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's header bar: title with the health pill and the P-core clock, the machine line,
/// the HUD chip and the pause button.
struct PopoverHeaderPresenter {
    struct Model {
        std::string scoreText;
        /// `success` from 80, `warning` from 60, else `danger`; the pill's fill is it at 0.24.
        QColor scoreColor;
        /// The P-core clock ("3.49 GHz"), only while the snapshot has one; in the palette's accent.
        std::optional<std::string> clockText;
        QColor accent;
        /// Chip name, " • " and the core summary.
        std::string subtitle;
        std::string hudChipTitle;
        std::string hudChipSymbol;
        bool hudChipIsActive;
        std::string pauseSymbol;
        std::string pauseToolTip;

        bool operator==(const Model&) const = default;
    };

    static Model present(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config,
                         const HardwareProfile& profile, bool isPaused, VexoLanguage language);
    static QColor scoreColor(std::int64_t score);
};

}  // namespace vexo
