/*
 * Builds the plain values the menu-bar card shows from the settings document, and reads and writes
 * the card's three check-box flags. `card` fills each heading and label in the chosen language,
 * marks the current style chip and memory format, and hands the metric tiles and order strip to
 * the HUD presenter's builders with the HUD palette's accent. The flags map to `TraySettings`
 * fields through one pointer-to-member lookup, so `flag` and `setFlag` always touch the same field
 * for a given flag.
 */
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerPresenter.hpp"

#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

namespace {

// Maps each flag to its `bool` field of `TraySettings`; both `flag` and `setFlag` go through this
// one lookup.
bool TraySettings::*member(MenuBarTrayDesignerPresenter::Flag flag) {
    using Flag = MenuBarTrayDesignerPresenter::Flag;
    switch (flag) {
        case Flag::useSemanticColors:
            return &TraySettings::useSemanticColors;
        case Flag::showBrandIcon:
            return &TraySettings::showBrandIcon;
        case Flag::useSeparateItems:
            return &TraySettings::useSeparateItems;
    }
    // Reached only for a value outside the three enumerators, such as one made by a cast; it falls
    // back to the colour flag.
    return &TraySettings::useSemanticColors;
}

}  // namespace

std::vector<MenuBarTrayDesignerPresenter::StyleChip> MenuBarTrayDesignerPresenter::styleChips(
    const KesraAppConfiguration& config, VexoLanguage language) {
    const QColor accent = HUDDesignerControlsPresenter::accent(config.hud.palette);
    std::vector<StyleChip> chips;
    // One chip per style, in `allCases` order. The selected chip is bold on the accent at 28 %
    // opacity with an accent border; every other chip is medium weight on the plain surface with
    // the subtle border.
    for (const auto style : allCases<TrayDisplayStyle>()) {
        const bool selected = config.tray.style == style;
        chips.push_back({style, vexoText(titleEN(style), titleTR(style), language), selected,
                         selected ? QFont::Bold : QFont::Medium,
                         selected ? withOpacity(accent, 0.28) : VexoGlassTokens::surface2(),
                         selected ? accent : VexoGlassTokens::borderSubtle()});
    }
    return chips;
}

MenuBarTrayDesignerPresenter::Card MenuBarTrayDesignerPresenter::card(const KesraAppConfiguration& config,
                                                                      bool isVexoMemraInstalled,
                                                                      VexoLanguage language) {
    const TraySettings& tray = config.tray;
    Card card;
    card.accent = HUDDesignerControlsPresenter::accent(config.hud.palette);
    card.symbol = "menubar.rectangle";
    card.title = vexoText("Menu Bar (Tray) Live Monitor", "Menü Çubuğu (Tray) Canlı Gösterge", language);
    card.description = vexoText(
        "High-DPI Retina live gauges right in your macOS menu bar. Left-click opens Popover, Right-click opens "
        "Quick Menu.",
        "macOS menü çubuğunda yüksek çözünürlüklü canlı göstergeler. Sol tık detaylı paneli, sağ tık hızlı menüyü "
        "açar.",
        language);
    card.showTitle = vexoText("Show in Menu Bar", "Menü Çubuğunda Göster", language);
    card.isShown = tray.isEnabled;
    card.styleHeading = vexoText("Menu Bar Style", "Menü Çubuğu Stili", language);
    card.styles = styleChips(config, language);
    // Pairs each flag with its title and with its current value read from the tray settings.
    const auto check = [&](Flag which, std::string_view en, std::string_view tr) {
        return CheckBox{which, vexoText(en, tr, language), flag(tray, which)};
    };
    card.flags = {
        check(Flag::useSemanticColors, "Semantic Alert Colors", "Akıllı Uyarı Renkleri"),
        check(Flag::showBrandIcon, "Show VexoKesra Wave Icon", "VexoKesra Dalga İkonunu Göster"),
        check(Flag::useSeparateItems, "Separate Menu Bar Modules", "Ayrı Menü Çubuğu Modülleri"),
    };
    card.memoryHeading = vexoText("RAM Display Mode", "RAM Gösterim Biçimi", language);
    // `index` counts formats in `allCases` order, so `memorySelected` is the segment position of
    // the stored format; if none matches it stays at its default 0, the first segment.
    int index = 0;
    for (const auto format : allCases<MemoryDisplayFormat>()) {
        card.memorySegments.push_back(vexoText(titleEN(format), titleTR(format), language));
        if (format == config.memoryDisplayFormat) card.memorySelected = index;
        ++index;
    }
    card.modulesHeading = vexoText("Active Menu Bar Modules", "Menü Çubuğu Aktif Metrikleri", language);
    // Tiles and strip follow `tray.enabledMetrics`, the menu bar's own list, even though the
    // accent comes from the HUD palette.
    card.tiles = HUDDesignerControlsPresenter::tiles(tray.enabledMetrics, isVexoMemraInstalled, card.accent, language);
    card.strip = HUDDesignerControlsPresenter::strip(
        vexoText("Menu Bar Metric Order (◀ / ▶)", "Menü Çubuğu Metrik Sırası (◀ / ▶)", language), tray.enabledMetrics);
    return card;
}

bool MenuBarTrayDesignerPresenter::flag(const TraySettings& tray, Flag flag) {
    return tray.*member(flag);
}

void MenuBarTrayDesignerPresenter::setFlag(TraySettings& tray, Flag flag, bool on) {
    // Writes only the one field the flag maps to; the other two flags are left as they were.
    tray.*member(flag) = on;
}

}  // namespace vexo
