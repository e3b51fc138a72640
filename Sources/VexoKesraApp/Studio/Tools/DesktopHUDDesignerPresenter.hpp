#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"
#include "VexoKesraCore/Models/HUDLayoutMode.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// What the designer page's desktop-HUD card shows, computed afresh from the HUD settings, the
/// attached screens' names and whether VexoMemra is installed; and the small rules by which its
/// controls write the settings back.
struct DesktopHUDDesignerPresenter {
    /// Two settings columns of at least 320 with 18 between them: side by side from this width on.
    static constexpr double twoColumnWidth = 658;

    /// The on/off settings shown as check boxes, in the card's order.
    enum class Flag {
        isPositionLocked,
        isClickThrough,
        autoFadeOnHover,
        hideInFullscreen,
        kesraGlowOnAlert,
        showOnAllDisplays,
        showSparklines,
        showPerCoreBars,
        showTopProcesses,
    };
    enum class SliderField { opacity, scale, marginX, marginY };

    struct Header {
        std::string symbol;
        std::string title;
        std::string subtitle;
        std::string enableTitle;
        bool isEnabled = false;
        std::string resetTitle;
    };
    struct Preset {
        HUDPreset preset;
        std::string symbol;
        std::string title;
        bool operator==(const Preset&) const = default;
    };
    struct CheckBox {
        Flag flag;
        std::string title;
        bool isOn = false;
        bool operator==(const CheckBox&) const = default;
    };
    struct LayoutTile {
        HUDLayoutMode mode;
        std::string title;
        bool isSelected = false;
        QFont::Weight weight = QFont::Medium;
        QColor fill;
        QColor border;
        bool operator==(const LayoutTile&) const = default;
    };
    /// A pop-up menu: its heading, its entries and the one marked (none when the stored value
    /// matches no entry), and the text the closed menu shows.
    struct Menu {
        std::string heading;
        std::vector<std::string> entries;
        std::optional<int> selectedIndex;
        std::string shownText;
        bool operator==(const Menu&) const = default;
    };
    struct Swatch {
        VexoProductPalette palette;
        /// The palette's case name, in every language.
        std::string toolTip;
        bool isSelected = false;
        QColor gradientStart;
        QColor gradientEnd;
        QColor ring;
        double ringWidth = 1;
        double scale = 1;
        bool operator==(const Swatch&) const = default;
    };
    struct Slider {
        SliderField field;
        std::string title;
        std::string valueText;
        double value = 0;
        double minimum = 0;
        double maximum = 1;
        bool operator==(const Slider&) const = default;
    };
    struct Card {
        QColor accent;
        Header header;
        std::string presetsHeading;
        std::vector<Preset> presets;
        std::string placementHeading;
        std::vector<CheckBox> placementFlags;
        std::string layoutHeading;
        std::vector<LayoutTile> layouts;
        Menu layerMenu;
        Menu styleMenu;
        /// Only while at least two screens are attached.
        std::optional<Menu> displayMenu;
        std::string paletteHeading;
        std::vector<Swatch> swatches;
        std::vector<Slider> sliders;
        std::string metricsHeading;
        std::vector<HUDDesignerControlsPresenter::Tile> tiles;
        std::vector<CheckBox> metricFlags;
        std::optional<HUDDesignerControlsPresenter::Strip> strip;
    };

    static Card card(const HUDSettings& hud, const std::vector<std::string>& screenNames, bool isVexoMemraInstalled,
                     VexoLanguage language);

    static std::vector<Preset> presets(VexoLanguage language);
    static std::vector<LayoutTile> layoutTiles(const HUDSettings& hud, VexoLanguage language);
    static Menu layerMenu(const HUDSettings& hud, VexoLanguage language);
    static Menu styleMenu(const HUDSettings& hud, VexoLanguage language);
    /// "Primary Display" first, then the screens in the system's order; none with fewer than two.
    static std::optional<Menu> displayMenu(const HUDSettings& hud, const std::vector<std::string>& screenNames,
                                           VexoLanguage language);
    static std::vector<Swatch> swatches(const HUDSettings& hud);
    static std::vector<Slider> sliders(const HUDSettings& hud, VexoLanguage language);

    static bool flag(const HUDSettings& hud, Flag flag);
    static void setFlag(HUDSettings& hud, Flag flag, bool on);
    static double sliderValue(const HUDSettings& hud, SliderField field);
    static void setSliderValue(HUDSettings& hud, SliderField field, double value);
    /// The screen name an entry of the display menu stands for: none for "Primary Display" (0).
    static std::optional<std::string> chosenScreen(int entry, const std::vector<std::string>& screenNames);

    /// "90%": the opacity × 100 rounded half away from zero.
    static std::string opacityText(double opacity);
    /// "100%": the scale × 100 printed with no decimals.
    static std::string scaleText(double scale);
    /// "16 px": the margin cut towards zero.
    static std::string marginText(double margin);
};

}  // namespace vexo
