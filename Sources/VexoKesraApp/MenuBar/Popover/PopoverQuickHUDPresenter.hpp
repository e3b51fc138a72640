#pragma once

#include <array>
#include <string>

#include <QColor>

#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The popover's quick HUD controls: the lock, click-through and auto-fade toggles and the six
/// anchor buttons.
struct PopoverQuickHUDPresenter {
    enum class Toggle { positionLock, clickThrough, autoFade };

    struct ToggleButton {
        Toggle toggle;
        std::string symbol;
        bool isActive;
        std::string help;

        bool operator==(const ToggleButton&) const = default;
    };

    struct AnchorButton {
        HUDPositionAnchor anchor;
        std::string label;
        /// The stored anchor while the HUD is shown.
        bool isSelected;

        bool operator==(const AnchorButton&) const = default;
    };

    struct Model {
        std::string title;
        QColor accent;
        std::array<ToggleButton, 3> toggles;
        std::array<AnchorButton, 6> anchors;

        bool operator==(const Model&) const = default;
    };

    static Model present(const HUDSettings& hud, VexoLanguage language);
    /// "↗ Top-Right", "↖ Top-Left", "↑ Top-Mid", "↘ Bot-Right", "↙ Bot-Left", "✥ Free Drag".
    static std::string shortAnchorLabel(HUDPositionAnchor anchor, VexoLanguage language);
};

}  // namespace vexo
