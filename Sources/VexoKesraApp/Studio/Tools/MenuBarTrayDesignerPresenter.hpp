#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/TrayDisplayStyle.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// What the designer page's menu-bar card shows, computed afresh from the settings document and
/// whether VexoMemra is installed. The accent is the HUD palette's; the menu bar has none of its own.
struct MenuBarTrayDesignerPresenter {
    /// The menu-bar flags shown as check boxes, in the card's order.
    enum class Flag { useSemanticColors, showBrandIcon, useSeparateItems };

    struct StyleChip {
        TrayDisplayStyle style;
        std::string title;
        bool isSelected = false;
        QFont::Weight weight = QFont::Medium;
        QColor fill;
        QColor border;
        bool operator==(const StyleChip&) const = default;
    };
    struct CheckBox {
        Flag flag;
        std::string title;
        bool isOn = false;
        bool operator==(const CheckBox&) const = default;
    };
    struct Card {
        QColor accent;
        std::string symbol;
        std::string title;
        std::string description;
        std::string showTitle;
        bool isShown = false;
        std::string styleHeading;
        std::vector<StyleChip> styles;
        std::vector<CheckBox> flags;
        std::string memoryHeading;
        std::vector<std::string> memorySegments;
        int memorySelected = 0;
        std::string modulesHeading;
        std::vector<HUDDesignerControlsPresenter::Tile> tiles;
        /// Only while the menu bar shows at least two metrics.
        std::optional<HUDDesignerControlsPresenter::Strip> strip;
    };

    static Card card(const KesraAppConfiguration& config, bool isVexoMemraInstalled, VexoLanguage language);
    static std::vector<StyleChip> styleChips(const KesraAppConfiguration& config, VexoLanguage language);

    static bool flag(const TraySettings& tray, Flag flag);
    static void setFlag(TraySettings& tray, Flag flag, bool on);
};

}  // namespace vexo
