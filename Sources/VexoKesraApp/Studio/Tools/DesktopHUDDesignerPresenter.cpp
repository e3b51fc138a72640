/*
 * Turns the stored HUD settings into plain display models for the designer card, and maps control
 * values back into settings. card assembles one Card from the smaller builders (presets, layout
 * tiles, the three menus, swatches, sliders). It adds headings, flag check boxes, and the metric
 * tiles and strip from HUDDesignerControlsPresenter, with every text picked for the language by
 * vexoText. On the write side, the card's callbacks use setFlag, setSliderValue and chosenScreen.
 * flag and setFlag share one pointer-to-member table, so reading and writing a flag always touch
 * the same field.
 */
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKesraCore/Models/HUDLayerLevel.hpp"
#include "VexoKesraCore/Models/HUDThemeStyle.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoKeyChord.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

using Controls = HUDDesignerControlsPresenter;

// Lists every case of E in allCases order with its localized title. The case equal to selected
// sets selectedIndex and shownText. If none matches, selectedIndex stays empty and shownText keeps
// its default.
template <class E>
DesktopHUDDesignerPresenter::Menu enumMenu(std::string heading, E selected, VexoLanguage language) {
    DesktopHUDDesignerPresenter::Menu menu{std::move(heading), {}, std::nullopt, {}};
    int index = 0;
    for (const E value : allCases<E>()) {
        menu.entries.push_back(vexoText(titleEN(value), titleTR(value), language));
        if (value == selected) {
            menu.selectedIndex = index;
            menu.shownText = menu.entries.back();
        }
        ++index;
    }
    return menu;
}

// Maps each flag to its bool field in HUDSettings, so flag and setFlag need no switch of their
// own.
bool HUDSettings::*member(DesktopHUDDesignerPresenter::Flag flag) {
    using Flag = DesktopHUDDesignerPresenter::Flag;
    switch (flag) {
        case Flag::isPositionLocked:
            return &HUDSettings::isPositionLocked;
        case Flag::isClickThrough:
            return &HUDSettings::isClickThrough;
        case Flag::autoFadeOnHover:
            return &HUDSettings::autoFadeOnHover;
        case Flag::hideInFullscreen:
            return &HUDSettings::hideInFullscreen;
        case Flag::kesraGlowOnAlert:
            return &HUDSettings::kesraGlowOnAlert;
        case Flag::showOnAllDisplays:
            return &HUDSettings::showOnAllDisplays;
        case Flag::showSparklines:
            return &HUDSettings::showSparklines;
        case Flag::showPerCoreBars:
            return &HUDSettings::showPerCoreBars;
        case Flag::showTopProcesses:
            return &HUDSettings::showTopProcesses;
    }
    // Reached only for a value outside the enumerators, which falls back to the isPositionLocked
    // field.
    return &HUDSettings::isPositionLocked;
}

}  // namespace

std::vector<DesktopHUDDesignerPresenter::Preset> DesktopHUDDesignerPresenter::presets(VexoLanguage language) {
    std::vector<Preset> presets;
    // Presets come in allCases order. The card builds its buttons from one call and labels them by
    // index from another, and both calls walk this same order.
    for (const auto preset : allCases<HUDPreset>()) {
        presets.push_back({preset, std::string(symbolName(preset)), vexoText(titleEN(preset), titleTR(preset), language)});
    }
    return presets;
}

std::vector<DesktopHUDDesignerPresenter::LayoutTile> DesktopHUDDesignerPresenter::layoutTiles(const HUDSettings& hud,
                                                                                              VexoLanguage language) {
    const QColor accent = Controls::accent(hud.palette);
    std::vector<LayoutTile> tiles;
    for (const auto mode : allCases<HUDLayoutMode>()) {
        const bool selected = hud.layout == mode;
        // The selected mode gets a bold title, a 28%-opacity accent fill and an accent border. The
        // other modes get a medium title on surface2 with the subtle border.
        tiles.push_back({mode, vexoText(titleEN(mode), titleTR(mode), language), selected,
                         selected ? QFont::Bold : QFont::Medium,
                         selected ? withOpacity(accent, 0.28) : VexoGlassTokens::surface2(),
                         selected ? accent : VexoGlassTokens::borderSubtle()});
    }
    return tiles;
}

DesktopHUDDesignerPresenter::Menu DesktopHUDDesignerPresenter::layerMenu(const HUDSettings& hud,
                                                                         VexoLanguage language) {
    return enumMenu(vexoText("Window Layer", "Pencere Katmanı", language), hud.layerLevel, language);
}

DesktopHUDDesignerPresenter::Menu DesktopHUDDesignerPresenter::styleMenu(const HUDSettings& hud,
                                                                         VexoLanguage language) {
    return enumMenu(vexoText("Glass Style", "Cam Stili", language), hud.themeStyle, language);
}

std::optional<DesktopHUDDesignerPresenter::Menu> DesktopHUDDesignerPresenter::displayMenu(
    const HUDSettings& hud, const std::vector<std::string>& screenNames, VexoLanguage language) {
    // With fewer than two screens the menu is absent, and the card hides its item.
    if (screenNames.size() < 2) return std::nullopt;
    Menu menu{vexoText("Target Display", "Hedef Ekran", language), {}, std::nullopt, {}};
    // Entry 0 stands for the primary display and screen i sits at entry i + 1; chosenScreen undoes
    // this shift. Names are shown through ForeignText::printable but matched below in their raw
    // form.
    menu.entries.push_back(vexoText("Primary Display", "Ana Ekran", language));
    for (const auto& name : screenNames) menu.entries.push_back(ForeignText::printable(name));
    // No stored name means the primary display is the chosen entry.
    if (!hud.preferredScreenName) {
        menu.selectedIndex = 0;
        menu.shownText = menu.entries.front();
        return menu;
    }
    // A stored name that names no attached screen stays shown, but no entry is marked.
    menu.shownText = ForeignText::printable(*hud.preferredScreenName);
    // For example, screens {A, B} with a stored B give entries [Primary, A, B] and selectedIndex
    // 2.
    for (std::size_t index = 0; index < screenNames.size(); ++index) {
        if (screenNames[index] == *hud.preferredScreenName) {
            menu.selectedIndex = static_cast<int>(index) + 1;
            break;
        }
    }
    return menu;
}

std::vector<DesktopHUDDesignerPresenter::Swatch> DesktopHUDDesignerPresenter::swatches(const HUDSettings& hud) {
    std::vector<Swatch> swatches;
    for (const auto palette : allCases<VexoProductPalette>()) {
        const bool selected = hud.palette == palette;
        // The selected swatch takes plain white, 2.5 and 1.12 where the others take 25% white, 1.0
        // and 1.0. The card's swatch flow leaves margin for the larger selected one.
        swatches.push_back({palette, std::string(rawValue(palette)), selected,
                            VexoProductPaletteColors::groundStops(palette).topLeft,
                            VexoProductPaletteColors::accentColor(palette),
                            selected ? QColor(Qt::white) : whiteWithOpacity(0.25), selected ? 2.5 : 1.0,
                            selected ? 1.12 : 1.0});
    }
    return swatches;
}

std::vector<DesktopHUDDesignerPresenter::Slider> DesktopHUDDesignerPresenter::sliders(const HUDSettings& hud,
                                                                                      VexoLanguage language) {
    // Each field has a fixed range: opacity 0.35–1.0, scale 0.8–1.3, margins 0–120. A stored value
    // outside its range is pinned only on the slider; the value text still formats the stored
    // number.
    return {
        {SliderField::opacity, vexoText("Glass Opacity", "Cam Opaklığı", language), opacityText(hud.opacity),
         hud.opacity, 0.35, 1.0},
        {SliderField::scale, vexoText("HUD Scale", "HUD Ölçeği", language), scaleText(hud.scale), hud.scale, 0.8, 1.3},
        {SliderField::marginX, vexoText("Horizontal Margin X", "Yatay Kenar Boşluğu X", language),
         marginText(hud.marginX), hud.marginX, 0, 120},
        {SliderField::marginY, vexoText("Vertical Margin Y", "Dikey Kenar Boşluğu Y", language),
         marginText(hud.marginY), hud.marginY, 0, 120},
    };
}

DesktopHUDDesignerPresenter::Card DesktopHUDDesignerPresenter::card(const HUDSettings& hud,
                                                                    const std::vector<std::string>& screenNames,
                                                                    bool isVexoMemraInstalled, VexoLanguage language) {
    Card card;
    // The palette's accent is worked out once here. It is reused for the metric tiles and, by the
    // card, for every tinted control.
    card.accent = Controls::accent(hud.palette);
    card.header = {"rectangle.inset.topright.filled",
                   vexoText("Fixed / Floating Desktop HUD", "Sabit / Yüzen Masaüstü HUD Paneli", language),
                   vexoText("Pin live telemetry fixed at Top-Right, any screen corner, or drag freely anywhere.",
                            "Canlı CPU, RAM ve sıcaklığı sağ üstte sabit tutun, köşelere hizalayın veya serbestçe "
                            "sürükleyin.",
                            language),
                   vexoText("Enable HUD", "HUD Aktif", language),
                   hud.isEnabled,
                   vexoText("Reset Default", "Varsayılana Dön", language)};
    card.presetsHeading = vexoText("Quick One-Click HUD Presets", "Tek Tık Hazır HUD Profilleri", language);
    card.presets = presets(language);
    card.placementHeading = vexoText("1. Screen Position (Click to Snap Live)",
                                     "1. Ekran Konumu (Anlık Hizalamak İçin Tıklayın)", language);
    // Each check box reads its current state through flag, which uses the same table that setFlag
    // writes.
    const auto check = [&](Flag which, std::string_view en, std::string_view tr) {
        // A chord in a label reads as this keyboard does.
        return CheckBox{which, VexoKeyChord::linuxText(vexoText(en, tr, language)), flag(hud, which)};
    };
    // The card finds each widget by its flag, so the order within these lists does not move any
    // box.
    card.placementFlags = {
        check(Flag::isPositionLocked, "Lock Position", "Konumu Kilitle"),
        check(Flag::isClickThrough, "Click-Through (⌥⌘L)", "Tıklama Geçirgen (⌥⌘L)"),
        check(Flag::autoFadeOnHover, "Auto-Fade on Hover", "Üzerinde Saydamlaş"),
        check(Flag::hideInFullscreen, "Hide in Fullscreen", "Tam Ekranda Gizle"),
        check(Flag::kesraGlowOnAlert, "Alert Kesra Glow", "Uyarıda Parlama"),
        check(Flag::showOnAllDisplays, "Clone on All Displays", "Tüm Ekranlara Klonla"),
    };
    card.layoutHeading = vexoText("2. HUD Layout Preset", "2. HUD Tasarım Düzeni", language);
    card.layouts = layoutTiles(hud, language);
    card.layerMenu = layerMenu(hud, language);
    card.styleMenu = styleMenu(hud, language);
    card.displayMenu = displayMenu(hud, screenNames, language);
    card.paletteHeading = vexoText("Tintrelle Deep Sea Palette", "Tintrelle Renk Paleti", language);
    card.swatches = swatches(hud);
    card.sliders = sliders(hud, language);
    card.metricsHeading = vexoText("3. Visible Telemetry Modules on Desktop HUD",
                                   "3. Masaüstü HUD'ında Gösterilecek Metrikler", language);
    // The tiles and the order strip both come from enabledMetrics; the tiles also depend on
    // isVexoMemraInstalled.
    card.tiles = Controls::tiles(hud.enabledMetrics, isVexoMemraInstalled, card.accent, language);
    card.metricFlags = {
        check(Flag::showSparklines, "Show Live Sparklines", "Canlı Grafikleri Göster"),
        check(Flag::showPerCoreBars, "Show Per-Core Bars", "Çekirdek Çubuklarını Göster"),
        check(Flag::showTopProcesses, "Show Top Processes (Pro Layout)", "En Yoğun Süreçler (Pro Düzen)"),
    };
    card.strip = Controls::strip(vexoText("HUD Metric Order (◀ / ▶)", "HUD Metrik Sırası (◀ / ▶)", language),
                                 hud.enabledMetrics);
    return card;
}

bool DesktopHUDDesignerPresenter::flag(const HUDSettings& hud, Flag flag) {
    return hud.*member(flag);
}

void DesktopHUDDesignerPresenter::setFlag(HUDSettings& hud, Flag flag, bool on) {
    hud.*member(flag) = on;
}

double DesktopHUDDesignerPresenter::sliderValue(const HUDSettings& hud, SliderField field) {
    // Reads the field that setSliderValue writes. It returns 0 only for a value outside the
    // enumerators.
    switch (field) {
        case SliderField::opacity:
            return hud.opacity;
        case SliderField::scale:
            return hud.scale;
        case SliderField::marginX:
            return hud.marginX;
        case SliderField::marginY:
            return hud.marginY;
    }
    return 0;
}

void DesktopHUDDesignerPresenter::setSliderValue(HUDSettings& hud, SliderField field, double value) {
    // Stores the value unchanged, with no clamping here. A dragged value stays in range because
    // DesignerSliderControl::valueAt clamps the position.
    switch (field) {
        case SliderField::opacity:
            hud.opacity = value;
            return;
        case SliderField::scale:
            hud.scale = value;
            return;
        case SliderField::marginX:
            hud.marginX = value;
            return;
        case SliderField::marginY:
            hud.marginY = value;
            return;
    }
}

std::optional<std::string> DesktopHUDDesignerPresenter::chosenScreen(int entry,
                                                                     const std::vector<std::string>& screenNames) {
    // Undoes displayMenu's numbering. Entry 0, negative entries and entries past the list give no
    // name, which the card stores as the primary display; entry k gives screenNames[k − 1].
    if (entry <= 0 || entry > static_cast<int>(screenNames.size())) return std::nullopt;
    return screenNames[static_cast<std::size_t>(entry - 1)];
}

std::string DesktopHUDDesignerPresenter::opacityText(double opacity) {
    // An empty result from halfAwayFromZero is shown as --. For example, 0.675 becomes 67.5, which
    // rounds to 68 and shows as 68%.
    const auto percent = KesraRounding::halfAwayFromZero(opacity * 100);
    return percent ? std::to_string(*percent) + "%" : "--";
}

std::string DesktopHUDDesignerPresenter::scaleText(double scale) {
    // A non-finite product is shown as --. Otherwise %.0f in the C locale rounds to a whole
    // percent, so 1.2 gives 120%.
    if (!std::isfinite(scale * 100)) return "--";
    return CLocaleFormat::printf("%.0f%%", scale * 100);
}

std::string DesktopHUDDesignerPresenter::marginText(double margin) {
    // truncated drops the fraction, so 12.9 shows as 12 px. An empty result is shown as --.
    const auto whole = KesraRounding::truncated(margin);
    return whole ? std::to_string(*whole) + " px" : "--";
}

}  // namespace vexo
