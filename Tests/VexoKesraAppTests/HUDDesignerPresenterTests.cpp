/*
 * Checks the three Studio designer presenters, which turn stored HUD settings or app configuration
 * into ready-to-draw view models. These are slider, menu, tile, zone, chip and swatch
 * descriptions, with localized titles, selection state, fonts and colours.
 * DesktopHUDDesignerPresenter builds the desktop HUD card and reads and writes single settings
 * fields for sliders and flags. HUDDesignerControlsPresenter supplies the placement grid, metric
 * tiles and order strips it reuses. MenuBarTrayDesignerPresenter builds the tray card from a whole
 * KesraAppConfiguration. Most tests start from the default records, change a few fields and
 * compare the output in English and Turkish.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerPresenter.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

using Controls = HUDDesignerControlsPresenter;
using Tray = MenuBarTrayDesignerPresenter;
using M = KesraMetricKind;

// Every test begins from HUDSettings::defaultRecord, and the flag test compares against it to
// prove that a write was undone.
HUDSettings hud() { return HUDSettings::defaultRecord(); }

TEST(HUDDesignerPresenter, SliderValueTexts) {
    struct Case {
        double value;
        std::string opacity;
        std::string scale;
        std::string margin;
    };
    // The three formatters share a rule: NaN and infinity print "--". Negative and out-of-range
    // values print as given, for example -3.7 gives "-370%".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.35, "35%", "35%", "0 px"},
        {0.9, "90%", "90%", "0 px"},
        {1.0, "100%", "100%", "1 px"},
        {1.3, "130%", "130%", "1 px"},
        // Opacity rounds halves away from zero; the scale prints with "%.0f" (halves to even).
        {0.125, "13%", "12%", "0 px"},
        {1.125, "113%", "112%", "1 px"},
        {16.9, "1690%", "1690%", "16 px"},
        {119.99, "11999%", "11999%", "119 px"},
        {-3.7, "-370%", "-370%", "-3 px"},
        {nan, "--", "--", "--"},
        {inf, "--", "--", "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DesktopHUDDesignerPresenter::opacityText(c.value), c.opacity);
        EXPECT_EQ(DesktopHUDDesignerPresenter::scaleText(c.value), c.scale);
        // Margins drop the fraction toward zero rather than rounding: 119.99 gives "119 px" and
        // -3.7 gives "-3 px".
        EXPECT_EQ(DesktopHUDDesignerPresenter::marginText(c.value), c.margin);
    }
}

TEST(HUDDesignerPresenter, SlidersCarryTheirFieldsRangesAndTexts) {
    HUDSettings settings = hud();
    settings.opacity = 0.35;
    settings.scale = 1.3;
    settings.marginX = 119.99;
    settings.marginY = 200;  // an edited file: shown as stored
    const auto sliders = DesktopHUDDesignerPresenter::sliders(settings, VexoLanguage::en);
    // There are four sliders, in the order opacity, scale, margin X, margin Y. Each carries its
    // field, title, text, current value and the range 0.35–1.0, 0.8–1.3 or 0–120, with the value
    // left unclamped even when it lies outside the range.
    ASSERT_EQ(sliders.size(), 4u);
    EXPECT_EQ(sliders[0], (DesktopHUDDesignerPresenter::Slider{DesktopHUDDesignerPresenter::SliderField::opacity,
                                                               "Glass Opacity", "35%", 0.35, 0.35, 1.0}));
    EXPECT_EQ(sliders[1], (DesktopHUDDesignerPresenter::Slider{DesktopHUDDesignerPresenter::SliderField::scale,
                                                               "HUD Scale", "130%", 1.3, 0.8, 1.3}));
    EXPECT_EQ(sliders[2], (DesktopHUDDesignerPresenter::Slider{DesktopHUDDesignerPresenter::SliderField::marginX,
                                                               "Horizontal Margin X", "119 px", 119.99, 0, 120}));
    EXPECT_EQ(sliders[3], (DesktopHUDDesignerPresenter::Slider{DesktopHUDDesignerPresenter::SliderField::marginY,
                                                               "Vertical Margin Y", "200 px", 200, 0, 120}));
    const auto turkish = DesktopHUDDesignerPresenter::sliders(settings, VexoLanguage::tr);
    EXPECT_EQ(turkish[0].title, "Cam Opaklığı");
    EXPECT_EQ(turkish[1].title, "HUD Ölçeği");
    EXPECT_EQ(turkish[2].title, "Yatay Kenar Boşluğu X");
    EXPECT_EQ(turkish[3].title, "Dikey Kenar Boşluğu Y");
    for (const auto field :
         {DesktopHUDDesignerPresenter::SliderField::opacity, DesktopHUDDesignerPresenter::SliderField::scale,
          DesktopHUDDesignerPresenter::SliderField::marginX, DesktopHUDDesignerPresenter::SliderField::marginY}) {
        // setSliderValue and sliderValue must address the same field for each SliderField; 0.5 is
        // written even where it lies below the slider's range.
        HUDSettings written = settings;
        DesktopHUDDesignerPresenter::setSliderValue(written, field, 0.5);
        EXPECT_EQ(DesktopHUDDesignerPresenter::sliderValue(written, field), 0.5);
    }
}

TEST(HUDDesignerPresenter, ZonesNameAndSelectTheAnchors) {
    struct Case {
        HUDPositionAnchor anchor;
        const char* en;
        const char* tr;
    };
    const Case cases[] = {
        {HUDPositionAnchor::topLeft, "Top-Left", "Sol Üst"},
        {HUDPositionAnchor::topCenter, "Top-Center", "Üst Orta"},
        {HUDPositionAnchor::topRight, "Top-Right ★", "Sağ Üst ★"},
        {HUDPositionAnchor::free, "✥ Free Draggable Anywhere", "✥ Serbest Sürüklenebilir"},
        {HUDPositionAnchor::bottomLeft, "Bottom-Left", "Sol Alt"},
        {HUDPositionAnchor::bottomRight, "Bottom-Right", "Sağ Alt"},
    };
    HUDSettings settings = hud();
    settings.anchor = HUDPositionAnchor::free;
    settings.customOriginX = 40;
    settings.customOriginY = 80;
    settings.palette = VexoProductPalette::deepCoral;
    const QColor accent = VexoProductPaletteColors::accentColor(VexoProductPalette::deepCoral);
    // Only the zone whose anchor equals settings.anchor is selected. It gets bold black text, the
    // palette accent as fill and a white border; the others get medium weight, primary text, 10 %
    // white fill and the subtle border. Titles depend only on the anchor and the language.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(Controls::zoneTitle(c.anchor, VexoLanguage::en), c.en);
        EXPECT_EQ(Controls::zoneTitle(c.anchor, VexoLanguage::tr), c.tr);
        const auto zone = Controls::zone(c.anchor, settings, VexoLanguage::en);
        const bool selected = c.anchor == HUDPositionAnchor::free;
        EXPECT_EQ(zone.isSelected, selected);
        EXPECT_EQ(zone.weight, selected ? QFont::Bold : QFont::Medium);
        EXPECT_EQ(zone.textColor, selected ? QColor(Qt::black) : VexoGlassTokens::textPrimary());
        EXPECT_EQ(zone.fill, selected ? accent : whiteWithOpacity(0.1));
        EXPECT_EQ(zone.border, selected ? QColor(Qt::white) : VexoGlassTokens::borderSubtle());
    }
    // The mock screen: places of the zones, fixed menu-bar texts in every language.
    const auto grid = Controls::placementGrid(settings, VexoLanguage::tr);
    ASSERT_EQ(grid.topRow.size(), 3u);
    EXPECT_EQ(grid.topRow[0].anchor, HUDPositionAnchor::topLeft);
    EXPECT_EQ(grid.topRow[1].anchor, HUDPositionAnchor::topCenter);
    EXPECT_EQ(grid.topRow[2].anchor, HUDPositionAnchor::topRight);
    EXPECT_EQ(grid.free.anchor, HUDPositionAnchor::free);
    EXPECT_TRUE(grid.free.isSelected);
    EXPECT_EQ(grid.bottomLeft.title, "Sol Alt");
    EXPECT_EQ(grid.bottomRight.title, "Sağ Alt");
    EXPECT_EQ(grid.sampleColor, accent);
    // The mock screen gradient reuses the middle ground stop of the selected palette at about 45 %
    // alpha, compared through rgb() and alphaF() separately.
    EXPECT_EQ(grid.gradientEnd.rgb(), VexoProductPaletteColors::groundStops(VexoProductPalette::deepCoral).middle.rgb());
    EXPECT_NEAR(grid.gradientEnd.alphaF(), 0.45, 0.01);
    EXPECT_EQ(std::string(Controls::menuBarSampleText), "CPU 28%  RAM 54%  63°");
    EXPECT_EQ(std::string(Controls::menuBarLeadingText), "◆  VexoKesra");
}

TEST(HUDDesignerPresenter, OrderStripArrowsFollowThePositions) {
    struct Case {
        std::vector<M> metrics;
        std::vector<Controls::Chip> chips;  // empty: no strip
    };
    const Case cases[] = {
        {{}, {}},
        {{M::cpu}, {}},
        {{M::cpu, M::gpu}, {{M::cpu, "CPU", false, true}, {M::gpu, "GPU", true, false}}},
        {{M::temperature, M::virtualMemory, M::battery},
         {{M::temperature, "TMP", false, true}, {M::virtualMemory, "VRAM", true, true}, {M::battery, "BAT", true, false}}},
    };
    // Fewer than two metrics give no strip. Otherwise each chip carries its metric, its short code
    // and two booleans: the first is false only at the start and the second only at the end, so a
    // middle chip has both set.
    for (const Case& c : cases) {
        const auto strip = Controls::strip("HUD Metric Order (◀ / ▶)", c.metrics);
        ASSERT_EQ(strip.has_value(), !c.chips.empty());
        if (strip) {
            EXPECT_EQ(strip->title, "HUD Metric Order (◀ / ▶)");
            EXPECT_EQ(strip->chips, c.chips);
        }
    }
}

TEST(HUDDesignerPresenter, TilesOfferVirtualMemoryOnlyWithVexoMemra) {
    const QColor accent = VexoProductPaletteColors::accentColor(VexoProductPalette::deepEmerald);
    const std::vector<M> enabled{M::memory, M::virtualMemory};
    // Without the install flag the tile list has 10 entries and never offers virtual memory, even
    // when the enabled list holds it. With it there are 11, with virtual memory inserted at index
    // 3 and switched on from the enabled list.
    const auto without = Controls::tiles(enabled, false, accent, VexoLanguage::en);
    ASSERT_EQ(without.size(), 10u);
    for (const auto& tile : without) EXPECT_NE(tile.metric, M::virtualMemory);
    const auto with = Controls::tiles(enabled, true, accent, VexoLanguage::tr);
    ASSERT_EQ(with.size(), 11u);
    EXPECT_EQ(with[3].metric, M::virtualMemory);
    EXPECT_EQ(with[3].title, "Sanal RAM");
    EXPECT_TRUE(with[3].isOn);

    // An enabled tile takes the accent for icon, check mark and fill, with the fill at about 18 %
    // alpha and the border at about 60 %, and a demi-bold title.
    const auto on = Controls::tile(M::temperature, true, accent, VexoLanguage::tr);
    EXPECT_EQ(on.title, "Sıcaklık");
    EXPECT_EQ(on.symbol, "thermometer.medium");
    EXPECT_EQ(on.checkSymbol, "checkmark.circle.fill");
    EXPECT_EQ(on.iconColor, accent);
    EXPECT_EQ(on.checkColor, accent);
    EXPECT_EQ(on.titleWeight, QFont::DemiBold);
    EXPECT_EQ(on.fill.rgb(), accent.rgb());
    EXPECT_NEAR(on.fill.alphaF(), 0.18, 0.01);
    EXPECT_NEAR(on.border.alphaF(), 0.6, 0.01);
    // A disabled tile falls back to muted icon colour, normal weight, the surface1 fill, the
    // subtle border and an empty circle symbol.
    const auto off = Controls::tile(M::temperature, false, accent, VexoLanguage::en);
    EXPECT_EQ(off.title, "Temp");
    EXPECT_EQ(off.checkSymbol, "circle");
    EXPECT_EQ(off.iconColor, VexoGlassTokens::textMuted());
    EXPECT_EQ(off.titleWeight, QFont::Normal);
    EXPECT_EQ(off.fill, VexoGlassTokens::surface1());
    EXPECT_EQ(off.border, VexoGlassTokens::borderSubtle());
}

TEST(HUDDesignerPresenter, DisplayMenuNeedsTwoScreensAndMarksThePreferredOne) {
    struct Case {
        const char* name;
        std::vector<std::string> screens;
        std::optional<std::string> preferred;
        bool present;
        std::optional<int> selected;
        std::string shown;
    };
    // A menu exists only with two or more screens, and its entries are a primary entry followed by
    // the screen names in the given order. No preference selects index 0; a listed name selects
    // its position plus one; an unlisted name selects nothing but is still shown as the current
    // text.
    const std::vector<std::string> two{"DELL U2720Q", "Display 2"};
    const Case cases[] = {
        {"no screen", {}, std::nullopt, false, std::nullopt, ""},
        {"one screen", {"Built-in"}, "Built-in", false, std::nullopt, ""},
        {"primary", two, std::nullopt, true, 0, "Primary Display"},
        {"named", two, "Display 2", true, 2, "Display 2"},
        {"detached", two, "LG UltraFine", true, std::nullopt, "LG UltraFine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HUDSettings settings = hud();
        settings.preferredScreenName = c.preferred;
        const auto menu = DesktopHUDDesignerPresenter::displayMenu(settings, c.screens, VexoLanguage::en);
        ASSERT_EQ(menu.has_value(), c.present);
        if (!menu) continue;
        EXPECT_EQ(menu->heading, "Target Display");
        EXPECT_EQ(menu->entries, (std::vector<std::string>{"Primary Display", "DELL U2720Q", "Display 2"}));
        EXPECT_EQ(menu->selectedIndex, c.selected);
        EXPECT_EQ(menu->shownText, c.shown);
    }
    const auto turkish = DesktopHUDDesignerPresenter::displayMenu(hud(), two, VexoLanguage::tr);
    EXPECT_EQ(turkish->heading, "Hedef Ekran");
    EXPECT_EQ(turkish->entries.front(), "Ana Ekran");
    // chosenScreen maps a menu index back to a preference: index 0 means no preference, 1 to n
    // give the screen names, and any index past the list also gives nullopt.
    EXPECT_EQ(DesktopHUDDesignerPresenter::chosenScreen(0, two), std::nullopt);
    EXPECT_EQ(DesktopHUDDesignerPresenter::chosenScreen(1, two), "DELL U2720Q");
    EXPECT_EQ(DesktopHUDDesignerPresenter::chosenScreen(2, two), "Display 2");
    EXPECT_EQ(DesktopHUDDesignerPresenter::chosenScreen(3, two), std::nullopt);
}

TEST(HUDDesignerPresenter, MenusListEveryCaseInOrder) {
    HUDSettings settings = hud();
    settings.layerLevel = HUDLayerLevel::desktopWidget;
    settings.themeStyle = HUDThemeStyle::crystalFrost;
    // Each menu lists every case of its enum in declaration order and selects the stored one:
    // desktopWidget is index 1 and crystalFrost is index 2.
    const auto layer = DesktopHUDDesignerPresenter::layerMenu(settings, VexoLanguage::tr);
    EXPECT_EQ(layer, (DesktopHUDDesignerPresenter::Menu{
                         "Pencere Katmanı", {"Her Zaman Üstte", "Masaüstü Katmanı"}, 1, "Masaüstü Katmanı"}));
    const auto style = DesktopHUDDesignerPresenter::styleMenu(settings, VexoLanguage::en);
    EXPECT_EQ(style,
              (DesktopHUDDesignerPresenter::Menu{"Glass Style",
                                                 {"Vexo Tintrelle", "Obsidian HUD Glass", "Deep Frost Translucent"},
                                                 2,
                                                 "Deep Frost Translucent"}));
    // The first style entry is the same in both languages; only the other two are translated.
    EXPECT_EQ(DesktopHUDDesignerPresenter::styleMenu(settings, VexoLanguage::tr).entries,
              (std::vector<std::string>{"Vexo Tintrelle", "Obsidyen HUD Cam", "Buzlu Şeffaf Cam"}));
}

TEST(HUDDesignerPresenter, SwatchesAreTheCaseNamesWithTheSelectedOneEnlarged) {
    HUDSettings settings = hud();
    settings.palette = VexoProductPalette::deepCoral;
    // There are nine swatches, one per palette in enum order, each titled with its case name. The
    // selected one is scaled to 1.12 with a 2.5-wide white ring; the others stay at 1.0 with a
    // 1.0-wide ring at 25 % white. Each gradient runs from the palette's top-left ground stop to
    // its accent.
    const auto swatches = DesktopHUDDesignerPresenter::swatches(settings);
    const std::vector<std::string> names{"deepViolet", "deepCrimson", "deepAmber", "deepEmerald", "deepCobalt",
                                         "deepIndigo", "deepAbyss",   "deepCoral", "deepCyan"};
    ASSERT_EQ(swatches.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index]);
        const auto& swatch = swatches[index];
        EXPECT_EQ(swatch.toolTip, names[index]);
        const bool selected = names[index] == "deepCoral";
        EXPECT_EQ(swatch.isSelected, selected);
        EXPECT_EQ(swatch.scale, selected ? 1.12 : 1.0);
        EXPECT_EQ(swatch.ringWidth, selected ? 2.5 : 1.0);
        EXPECT_EQ(swatch.ring, selected ? QColor(Qt::white) : whiteWithOpacity(0.25));
        EXPECT_EQ(swatch.gradientStart, VexoProductPaletteColors::groundStops(swatch.palette).topLeft);
        EXPECT_EQ(swatch.gradientEnd, VexoProductPaletteColors::accentColor(swatch.palette));
    }
}

TEST(HUDDesignerPresenter, CardInBothLanguages) {
    HUDSettings settings = hud();
    settings.layout = HUDLayoutMode::notchIsland;
    settings.palette = VexoProductPalette::deepCoral;
    const QColor coral = VexoProductPaletteColors::accentColor(VexoProductPalette::deepCoral);
    // The second argument is the list of screens and the third the same install flag the tiles
    // use. With one screen there is no display menu, and a false flag leaves 10 tiles.
    const auto en = DesktopHUDDesignerPresenter::card(settings, {"A"}, false, VexoLanguage::en);
    EXPECT_EQ(en.accent, coral);
    EXPECT_EQ(en.header.title, "Fixed / Floating Desktop HUD");
    EXPECT_EQ(en.header.enableTitle, "Enable HUD");
    EXPECT_EQ(en.header.resetTitle, "Reset Default");
    EXPECT_FALSE(en.displayMenu.has_value());
    EXPECT_EQ(en.tiles.size(), 10u);
    // The default list stores virtual memory: the strip shows it although no tile offers it.
    ASSERT_TRUE(en.strip.has_value());
    // The default record enables nine metrics, so the strip has nine chips, with virtual memory
    // fourth.
    EXPECT_EQ(en.strip->chips.size(), 9u);
    EXPECT_EQ(en.strip->chips[3].code, "VRAM");
    ASSERT_EQ(en.presets.size(), 5u);
    EXPECT_EQ(en.presets[0], (DesktopHUDDesignerPresenter::Preset{
                                 HUDPreset::developerPro, "chevron.left.forwardslash.chevron.right", "Developer Pro"}));
    EXPECT_EQ(en.presets[4],
              (DesktopHUDDesignerPresenter::Preset{HUDPreset::ghostMinimal, "cursorarrow.slash", "Ghost Pill"}));
    // The layout tiles follow the zone styling rule, but the selected one uses the accent as
    // border and the accent at about 28 % alpha as fill, while the others use the surface2 fill.
    ASSERT_EQ(en.layouts.size(), 6u);
    for (const auto& tile : en.layouts) {
        const bool selected = tile.mode == HUDLayoutMode::notchIsland;
        EXPECT_EQ(tile.isSelected, selected);
        EXPECT_EQ(tile.weight, selected ? QFont::Bold : QFont::Medium);
        EXPECT_EQ(tile.border, selected ? coral : VexoGlassTokens::borderSubtle());
        if (selected) {
            EXPECT_EQ(tile.fill.rgb(), coral.rgb());
            EXPECT_NEAR(tile.fill.alphaF(), 0.28, 0.01);
        } else {
            EXPECT_EQ(tile.fill, VexoGlassTokens::surface2());
        }
    }
    // Six placement flags and three metric flags are listed; the fifth placement flag is the
    // glow-on-alert setting, which the default record turns on.
    ASSERT_EQ(en.placementFlags.size(), 6u);
    EXPECT_EQ(en.placementFlags[1].title, "Click-Through (Ctrl+Alt+L)");
    EXPECT_TRUE(en.placementFlags[4].isOn);  // glow on alert
    ASSERT_EQ(en.metricFlags.size(), 3u);
    EXPECT_EQ(en.metricFlags[2].title, "Show Top Processes (Pro Layout)");

    // Two screens and a true flag here bring the display menu and the eleventh tile, alongside the
    // Turkish headings checked below.
    const auto tr = DesktopHUDDesignerPresenter::card(settings, {"A", "B"}, true, VexoLanguage::tr);
    EXPECT_EQ(tr.header.title, "Sabit / Yüzen Masaüstü HUD Paneli");
    EXPECT_EQ(tr.header.subtitle,
              "Canlı CPU, RAM ve sıcaklığı sağ üstte sabit tutun, köşelere hizalayın veya serbestçe sürükleyin.");
    EXPECT_EQ(tr.header.enableTitle, "HUD Aktif");
    EXPECT_EQ(tr.header.resetTitle, "Varsayılana Dön");
    EXPECT_EQ(tr.presetsHeading, "Tek Tık Hazır HUD Profilleri");
    EXPECT_EQ(tr.placementHeading, "1. Ekran Konumu (Anlık Hizalamak İçin Tıklayın)");
    EXPECT_EQ(tr.layoutHeading, "2. HUD Tasarım Düzeni");
    EXPECT_EQ(tr.paletteHeading, "Tintrelle Renk Paleti");
    EXPECT_EQ(tr.metricsHeading, "3. Masaüstü HUD'ında Gösterilecek Metrikler");
    EXPECT_EQ(tr.strip->title, "HUD Metrik Sırası (◀ / ▶)");
    EXPECT_EQ(tr.presets[2].title, "AI / GPU Render");
    EXPECT_EQ(tr.presets[3].title, "Çentik Kanatları");
    EXPECT_EQ(tr.layouts[5].title, "Çentik Adası (Notch)");
    const std::vector<std::string> flags{"Konumu Kilitle",   "Tıklama Geçirgen (Ctrl+Alt+L)", "Üzerinde Saydamlaş",
                                         "Tam Ekranda Gizle", "Uyarıda Parlama",        "Tüm Ekranlara Klonla"};
    for (std::size_t index = 0; index < flags.size(); ++index) EXPECT_EQ(tr.placementFlags[index].title, flags[index]);
    EXPECT_EQ(tr.metricFlags[0].title, "Canlı Grafikleri Göster");
    EXPECT_EQ(tr.metricFlags[1].title, "Çekirdek Çubuklarını Göster");
    EXPECT_EQ(tr.metricFlags[2].title, "En Yoğun Süreçler (Pro Düzen)");
    EXPECT_TRUE(tr.displayMenu.has_value());
    EXPECT_EQ(tr.tiles.size(), 11u);
    EXPECT_EQ(tr.swatches[7].toolTip, "deepCoral");
}

TEST(HUDDesignerPresenter, FlagsReadAndWriteTheirOwnField) {
    using Flag = DesktopHUDDesignerPresenter::Flag;
    // Each Flag is toggled away from its default value and then set back. The result must equal
    // the default record again, while the toggled copy must not.
    for (const Flag flag : {Flag::isPositionLocked, Flag::isClickThrough, Flag::autoFadeOnHover, Flag::hideInFullscreen,
                            Flag::kesraGlowOnAlert, Flag::showOnAllDisplays, Flag::showSparklines,
                            Flag::showPerCoreBars, Flag::showTopProcesses}) {
        HUDSettings settings = hud();
        const bool before = DesktopHUDDesignerPresenter::flag(settings, flag);
        DesktopHUDDesignerPresenter::setFlag(settings, flag, !before);
        EXPECT_EQ(DesktopHUDDesignerPresenter::flag(settings, flag), !before);
        // Exactly one field changed.
        HUDSettings back = settings;
        DesktopHUDDesignerPresenter::setFlag(back, flag, before);
        EXPECT_EQ(back, hud());
        EXPECT_NE(settings, hud());
    }
}

TEST(MenuBarTrayDesignerPresenter, CardInBothLanguages) {
    // The tray card reads the tray settings and the memory format from the configuration but takes
    // its accent from the HUD palette.
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    config.tray.style = TrayDisplayStyle::sparklinePro;
    config.memoryDisplayFormat = MemoryDisplayFormat::both;
    config.hud.palette = VexoProductPalette::deepCyan;
    const QColor cyan = VexoProductPaletteColors::accentColor(VexoProductPalette::deepCyan);

    const auto en = Tray::card(config, false, VexoLanguage::en);
    EXPECT_EQ(en.accent, cyan);
    EXPECT_EQ(en.symbol, "menubar.rectangle");
    EXPECT_EQ(en.title, "Menu Bar (Tray) Live Monitor");
    EXPECT_EQ(en.showTitle, "Show in Menu Bar");
    EXPECT_TRUE(en.isShown);
    ASSERT_EQ(en.styles.size(), 4u);
    const std::vector<std::string> styles{"Stacked 2-Line (Pro)", "Compact Inline", "Live Sparkline + Values",
                                          "Icon Only"};
    for (std::size_t index = 0; index < styles.size(); ++index) {
        const auto& chip = en.styles[index];
        const bool selected = chip.style == TrayDisplayStyle::sparklinePro;
        EXPECT_EQ(chip.title, styles[index]);
        EXPECT_EQ(chip.isSelected, selected);
        EXPECT_EQ(chip.weight, selected ? QFont::Bold : QFont::Medium);
        EXPECT_EQ(chip.border, selected ? cyan : VexoGlassTokens::borderSubtle());
    }
    // The three memory segments follow the MemoryDisplayFormat cases, so the format both selects
    // index 2.
    EXPECT_EQ(en.memorySegments, (std::vector<std::string>{"Percent (%)", "Used GB", "GB + %"}));
    EXPECT_EQ(en.memorySelected, 2);
    // Each check box pairs its Flag with a title and the current value from the configuration; in
    // the default record, separate menu bar modules are off.
    EXPECT_EQ(en.flags[0], (Tray::CheckBox{Tray::Flag::useSemanticColors, "Semantic Alert Colors", true}));
    EXPECT_EQ(en.flags[1], (Tray::CheckBox{Tray::Flag::showBrandIcon, "Show VexoKesra Wave Icon", true}));
    EXPECT_EQ(en.flags[2], (Tray::CheckBox{Tray::Flag::useSeparateItems, "Separate Menu Bar Modules", false}));
    EXPECT_EQ(en.tiles.size(), 10u);
    // The default tray list holds virtual memory: still a chip while its tile is not offered.
    ASSERT_TRUE(en.strip.has_value());
    EXPECT_EQ(en.strip->title, "Menu Bar Metric Order (◀ / ▶)");
    // The default tray list has five metrics with virtual memory third. It still appears as a chip
    // while the 10-tile list offers no tile for it.
    ASSERT_EQ(en.strip->chips.size(), 5u);
    EXPECT_EQ(en.strip->chips[2].code, "VRAM");

    const auto tr = Tray::card(config, true, VexoLanguage::tr);
    EXPECT_EQ(tr.title, "Menü Çubuğu (Tray) Canlı Gösterge");
    EXPECT_EQ(tr.description,
              "macOS menü çubuğunda yüksek çözünürlüklü canlı göstergeler. Sol tık detaylı paneli, sağ tık hızlı "
              "menüyü açar.");
    EXPECT_EQ(tr.showTitle, "Menü Çubuğunda Göster");
    EXPECT_EQ(tr.styleHeading, "Menü Çubuğu Stili");
    EXPECT_EQ(tr.styles[0].title, "İki Satır Pro");
    EXPECT_EQ(tr.styles[3].title, "Sadece İkon");
    EXPECT_EQ(tr.flags[1].title, "VexoKesra Dalga İkonunu Göster");
    EXPECT_EQ(tr.memoryHeading, "RAM Gösterim Biçimi");
    EXPECT_EQ(tr.memorySegments, (std::vector<std::string>{"Yüzde (%)", "Kullanılan GB", "GB + %"}));
    EXPECT_EQ(tr.modulesHeading, "Menü Çubuğu Aktif Metrikleri");
    EXPECT_EQ(tr.strip->title, "Menü Çubuğu Metrik Sırası (◀ / ▶)");
    EXPECT_EQ(tr.tiles.size(), 11u);

    // An empty list: every tile off, no strip; one metric: still no strip.
    config.tray.enabledMetrics = {};
    const auto empty = Tray::card(config, false, VexoLanguage::en);
    EXPECT_FALSE(empty.strip.has_value());
    for (const auto& tile : empty.tiles) EXPECT_FALSE(tile.isOn);
    config.tray.enabledMetrics = {M::gpu};
    EXPECT_FALSE(Tray::card(config, false, VexoLanguage::en).strip.has_value());
}

}  // namespace
}  // namespace vexo
