// The HUD and tray designer page driven with clicks: every control changes the settings
// document as the view model's commands say, and the live HUD and menu-bar item follow.
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSlider>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/HUD/FakeHUDPanel.hpp"
#include "VexoKesraApp/HUD/FakeHUDScreens.hpp"
#include "VexoKesraApp/HUD/FakeHUDWindowList.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraApp/MenuBar/Tray/FakeTrayHost.hpp"
#include "VexoKesraApp/MenuBar/MenuBarTelemetryController.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerChoiceTile.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerFittingRow.hpp"
#include "VexoKesraApp/Studio/Tools/DesignerSliderControl.hpp"
#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerCard.hpp"
#include "VexoKesraApp/Studio/Tools/HUDAndTrayDesignerView.hpp"
#include "VexoKesraApp/Studio/Tools/HUDDesignerSettingsGrid.hpp"
#include "VexoKesraApp/Studio/Tools/HUDPlacementGrid.hpp"
#include "VexoKesraApp/Studio/Tools/HUDPlacementZoneButton.hpp"
#include "VexoKesraApp/Studio/Tools/MenuBarTrayDesignerCard.hpp"
#include "VexoKesraApp/Studio/Tools/MetricReorderStrip.hpp"
#include "VexoKesraApp/Studio/Tools/MetricToggleTile.hpp"
#include "VexoKesraApp/Studio/Tools/PaletteSwatchButton.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

using M = KesraMetricKind;
using Field = DesktopHUDDesignerPresenter::SliderField;

/// A shown page over a harness view model, at the Studio's page width.
struct Bench {
    // Builds the harness from the given screen names and memra flag, shows the page at the given
    // width and settles it, so each test starts from a page that already shows the model's
    // configuration.
    explicit Bench(std::vector<std::string> screens = {}, bool memra = false,
                   VexoLanguage language = VexoLanguage::en, int width = 1003) {
        // These are set before make, which builds the view model the page reads, so the screens
        // and the memra flag are already in place when the page is made.
        harness.screens = std::move(screens);
        harness.memraInstalled = memra;
        harness.make();
        // Runs the work queued while making the harness, so the page is built over the
        // configuration that start-up left behind.
        harness.queue->drain();
        // The language is set only when it differs, so the usual English case makes no extra
        // configuration change before the page exists.
        if (language != model().language()) model().setLanguage(language);
        page = std::make_unique<HUDAndTrayDesignerView>(model());
        // The width decides the card's layout (settings columns, header form, whether flag titles
        // wrap), which the layout tests below check. The 900 height stays the same in every case.
        page->resize(width, 900);
        // Showing the page makes its controls visible, which click asserts, and lets their layouts
        // get real sizes.
        page->show();
        settle();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // These references point into the model's current configuration. Reading them after each
    // settle sees the latest write; a test that needs the old state copies it first.
    const HUDSettings& hud() { return model().config().hud; }
    const TraySettings& tray() { return model().config().tray; }
    DesktopHUDDesignerCard& card() { return *page->hudCard(); }
    MenuBarTrayDesignerCard& trayCard() { return *page->trayCard(); }
    /// Lets the refresh and the layouts run.
    void settle() {
        // The pending refresh is flushed first so the widgets take the new configuration. Then a
        // few rounds of event processing let posted layout requests, which may post further ones,
        // run before geometry or visibility is read.
        page->refresher().flush();
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    }
    void click(QAbstractButton* button) {
        // A fatal assertion here ends only this helper, not the test; the checks that follow then
        // fail on the unchanged settings.
        ASSERT_NE(button, nullptr);
        // A control that is hidden would take no real click, so it is made a failure instead of a
        // silent no-op.
        ASSERT_TRUE(button->isVisible());
        // The click lands on the button's centre, as a user's would, so it goes through the
        // widget's own press and release handling.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    void editHUD(const std::function<void(HUDSettings&)>& edit) {
        // The edit goes through updateConfig, the same path a hot key or another page uses, so the
        // page must pick it up from the model's update and not from its own controls.
        model().updateConfig([&](KesraAppConfiguration& config) { edit(config.hud); });
        settle();
    }
    std::vector<std::string> chips(MetricReorderStrip* strip) {
        // The chip codes are read left to right, so a comparison checks both which metrics are
        // shown and their order.
        std::vector<std::string> codes;
        for (int index = 0; index < strip->chipCount(); ++index) codes.push_back(strip->chipCode(index).toStdString());
        return codes;
    }

    // The harness is declared before the page, so the page is destroyed first and never outlives
    // the view model it holds a reference to.
    test::ViewModelHarness harness;
    std::unique_ptr<HUDAndTrayDesignerView> page;
};

TEST(HUDAndTrayDesignerView, IsThePageOfTheDesignerTabWithItsThreeCardsInOrder) {
    test::ViewModelHarness harness;
    harness.make();
    // The factory returns a raw widget; the unique_ptr deletes it when the test ends. A null
    // dynamic_cast would mean this tab builds some other view.
    std::unique_ptr<QWidget> made(KesraStudioPageFactory::make(KesraStudioTab::hudDesigner, *harness.viewModel));
    auto* page = dynamic_cast<HUDAndTrayDesignerView*>(made.get());
    ASSERT_NE(page, nullptr);
    page->resize(1003, 900);
    page->show();
    // The page is shown and events are processed so its layouts have placed the cards before their
    // positions are read.
    QCoreApplication::processEvents();
    // Each card's origin is mapped into page coordinates, so cards nested in different containers
    // can be compared on one vertical axis.
    const auto top = [&](QWidget* widget) { return widget->mapTo(page, QPoint(0, 0)).y(); };
    ASSERT_NE(page->rulesCard(), nullptr);
    EXPECT_LT(top(page->hudGlassCard()), top(page->rulesCard()));
    EXPECT_LT(top(page->rulesCard()), top(page->trayGlassCard()));
}

TEST(HUDAndTrayDesignerView, ZonesSetTheAnchorShowTheHUDAndKeepTheDraggedOriginOnlyForFree) {
    Bench bench;
    HUDPlacementGrid* grid = bench.card().placementGrid();
    bench.editHUD([](HUDSettings& hud) {
        hud.anchor = HUDPositionAnchor::free;
        hud.customOriginX = 300;
        hud.customOriginY = 200;
        // The HUD starts off and locked, so the clicks below show that choosing a zone turns it on
        // and that the lock does not stop a corner from clearing the origin.
        hud.isEnabled = false;
        hud.isPositionLocked = true;
    });
    // Only the free zone is marked, because the anchor is free even though the origin fields are
    // set too.
    for (const auto anchor : allCases<HUDPositionAnchor>()) {
        EXPECT_EQ(grid->zone(anchor)->model().isSelected, anchor == HUDPositionAnchor::free);
    }
    // Free again: the origin stays; the HUD comes on.
    bench.click(grid->zone(HUDPositionAnchor::free));
    EXPECT_EQ(bench.hud().anchor, HUDPositionAnchor::free);
    EXPECT_EQ(bench.hud().customOriginX, 300);
    EXPECT_TRUE(bench.hud().isEnabled);
    // A corner clears the origin, locked or not.
    bench.click(grid->zone(HUDPositionAnchor::topLeft));
    EXPECT_EQ(bench.hud().anchor, HUDPositionAnchor::topLeft);
    EXPECT_FALSE(bench.hud().customOriginX.has_value());
    EXPECT_FALSE(bench.hud().customOriginY.has_value());
    EXPECT_TRUE(grid->zone(HUDPositionAnchor::topLeft)->model().isSelected);
    EXPECT_FALSE(grid->zone(HUDPositionAnchor::free)->model().isSelected);
    // Each remaining corner writes its own anchor in turn, so no zone is wired to another's value.
    for (const auto anchor : {HUDPositionAnchor::topCenter, HUDPositionAnchor::topRight, HUDPositionAnchor::bottomLeft,
                              HUDPositionAnchor::bottomRight}) {
        bench.click(grid->zone(anchor));
        EXPECT_EQ(bench.hud().anchor, anchor);
    }
}

TEST(HUDAndTrayDesignerView, LayoutTilesPresetsAndResetGoThroughTheCommands) {
    Bench bench;
    bench.editHUD([](HUDSettings& hud) { hud.isEnabled = false; });
    // Choosing the notch island also moves the anchor to top centre and turns the HUD back on, as
    // its command does.
    bench.click(bench.card().layoutTile(HUDLayoutMode::notchIsland));
    EXPECT_EQ(bench.hud().layout, HUDLayoutMode::notchIsland);
    EXPECT_EQ(bench.hud().anchor, HUDPositionAnchor::topCenter);
    EXPECT_TRUE(bench.hud().isEnabled);
    EXPECT_TRUE(bench.card().layoutTile(HUDLayoutMode::notchIsland)->model().isSelected);
    // The compact card changes only the layout, so the top-centre anchor the island set stays.
    bench.click(bench.card().layoutTile(HUDLayoutMode::compactCard));
    EXPECT_EQ(bench.hud().layout, HUDLayoutMode::compactCard);
    EXPECT_EQ(bench.hud().anchor, HUDPositionAnchor::topCenter) << "the compact card keeps the placement";
    // Exactly one layout tile is marked after the change: the selection follows the stored layout,
    // not the tile last clicked.
    for (const auto mode : allCases<HUDLayoutMode>()) {
        EXPECT_EQ(bench.card().layoutTile(mode)->model().isSelected, mode == HUDLayoutMode::compactCard);
    }

    // A preset replaces the group through the view model, with its toast; nothing is marked.
    bench.editHUD([](HUDSettings& hud) { hud.palette = VexoProductPalette::deepCoral; });
    // The expected value comes from the same apply function over the current settings, including
    // the deep coral palette, so the test checks that the click goes through apply instead of
    // writing the preset's fields itself.
    const HUDSettings expected = apply(HUDPreset::ghostMinimal, bench.hud());
    bench.click(bench.card().presetButton(HUDPreset::ghostMinimal));
    EXPECT_EQ(bench.hud(), expected);
    EXPECT_EQ(bench.model().toastMessage(), "Applied HUD preset: Ghost Pill");
    // No preset button stays active after applying one, since a preset is an action, not a stored
    // state.
    for (const auto preset : allCases<HUDPreset>()) EXPECT_FALSE(bench.card().presetButton(preset)->isActive());
    // The layout tile and palette swatch follow the values the preset wrote.
    EXPECT_TRUE(bench.card().layoutTile(expected.layout)->model().isSelected);
    EXPECT_TRUE(bench.card().swatch(expected.palette)->model().isSelected);

    // Reset restores the default group and clears the origin, the screen and the pins.
    bench.editHUD([](HUDSettings& hud) {
        hud.customOriginX = 1;
        hud.customOriginY = 2;
        hud.preferredScreenName = "Elsewhere";
        hud.pinnedSensorIDs = {"smc:TC0P"};
        hud.opacity = 0.4;
    });
    // Reset is compared against the whole default record, so any field it forgets to restore
    // (origin, screen name, pins, opacity) fails here.
    bench.click(bench.card().resetButton());
    EXPECT_EQ(bench.hud(), HUDSettings::defaultRecord());
    EXPECT_EQ(bench.model().toastMessage(), "HUD reset to Top-Right Fixed default");
}

TEST(HUDAndTrayDesignerView, SwitchFlagsMenusAndSwatchesWriteOneFieldEach) {
    Bench bench;
    // The HUD starts enabled, so the first click on the switch turns it off and the switch shows
    // off.
    bench.click(bench.card().enableSwitch());
    EXPECT_FALSE(bench.hud().isEnabled);
    EXPECT_FALSE(bench.card().enableSwitch()->isOn());
    // A full copy is taken so that the comparison after the click catches any field the flag
    // changes besides its own.
    HUDSettings before = bench.hud();
    bench.click(bench.card().checkBox(DesktopHUDDesignerPresenter::Flag::isClickThrough));
    before.isClickThrough = true;
    EXPECT_EQ(bench.hud(), before) << "a flag changes only its field and leaves the HUD off";
    // The hot key flips the same field elsewhere: the box follows.
    bench.model().toggleHUDClickThrough();
    bench.settle();
    // The hot key flipped click-through from true back to false, and the box shows that without
    // being clicked.
    EXPECT_FALSE(bench.card().checkBox(DesktopHUDDesignerPresenter::Flag::isClickThrough)->isOn());
    for (const DesktopHUDDesignerPresenter::Flag flag :
         {DesktopHUDDesignerPresenter::Flag::isPositionLocked, DesktopHUDDesignerPresenter::Flag::autoFadeOnHover,
          DesktopHUDDesignerPresenter::Flag::hideInFullscreen, DesktopHUDDesignerPresenter::Flag::kesraGlowOnAlert,
          DesktopHUDDesignerPresenter::Flag::showOnAllDisplays, DesktopHUDDesignerPresenter::Flag::showSparklines,
          DesktopHUDDesignerPresenter::Flag::showPerCoreBars, DesktopHUDDesignerPresenter::Flag::showTopProcesses}) {
        // Each flag's value is read just before its click, so the check holds whatever the default
        // of that flag is.
        const bool was = DesktopHUDDesignerPresenter::flag(bench.hud(), flag);
        bench.click(bench.card().checkBox(flag));
        EXPECT_EQ(DesktopHUDDesignerPresenter::flag(bench.hud(), flag), !was);
    }

    // Triggering the menu's action directly skips opening the popup. The second entry is the
    // desktop widget layer, whose label the menu then shows.
    bench.card().layerMenu()->menu()->actions().at(1)->trigger();
    bench.settle();
    EXPECT_EQ(bench.hud().layerLevel, HUDLayerLevel::desktopWidget);
    EXPECT_EQ(bench.card().layerMenu()->model().text, "Desktop Wallpaper Level");
    // The style menu follows the same pattern: its second entry is obsidian glass, and the menu
    // marks that index.
    bench.card().styleMenu()->menu()->actions().at(1)->trigger();
    bench.settle();
    EXPECT_EQ(bench.hud().themeStyle, HUDThemeStyle::obsidianGlass);
    EXPECT_EQ(bench.card().styleMenu()->selectedIndex(), 1);

    // Swatches: the case name as tooltip; a click sets the palette and the accent follows.
    for (const auto palette : allCases<VexoProductPalette>()) {
        // Each swatch's tooltip is the palette's raw case name, not a translated title.
        EXPECT_EQ(bench.card().swatch(palette)->toolTip().toStdString(), rawValue(palette));
    }
    bench.click(bench.card().swatch(VexoProductPalette::deepCoral));
    EXPECT_EQ(bench.hud().palette, VexoProductPalette::deepCoral);
    EXPECT_TRUE(bench.card().swatch(VexoProductPalette::deepCoral)->model().isSelected);
    EXPECT_FALSE(bench.hud().isEnabled) << "the swatches leave the switch alone";
    // The deep coral accent colour is then used both for the metric tiles' icons and for the
    // selected placement zone's fill.
    const QColor coral = VexoProductPaletteColors::accentColor(VexoProductPalette::deepCoral);
    EXPECT_EQ(bench.card().tile(M::cpu)->model().iconColor, coral);
    EXPECT_EQ(bench.card().placementGrid()->zone(HUDPositionAnchor::topRight)->model().fill, coral);
}

TEST(HUDAndTrayDesignerView, SlidersWriteWhileDraggedAndShowTheStoredValue) {
    Bench bench;
    DesignerSliderControl* opacity = bench.card().slider(Field::opacity);
    DesignerSliderControl* scale = bench.card().slider(Field::scale);
    DesignerSliderControl* marginX = bench.card().slider(Field::marginX);
    // The texts show the default values: an opacity of 0.9 reads 90%, a scale of 1.0 reads 100%
    // and a margin of 16 reads 16 px.
    EXPECT_EQ(opacity->valueText(), "90%");
    EXPECT_EQ(scale->valueText(), "100%");
    EXPECT_EQ(marginX->valueText(), "16 px");
    // Dragged to the ends: every move is written.
    opacity->slider()->setFocus();
    // Home sends the slider to its minimum, which maps to an opacity of 0.35; End sends the scale
    // slider to its maximum, 1.3. Each key press writes at once, without a release.
    QTest::keyClick(opacity->slider(), Qt::Key_Home);
    bench.settle();
    EXPECT_DOUBLE_EQ(bench.hud().opacity, 0.35);
    EXPECT_EQ(opacity->valueText(), "35%");
    QTest::keyClick(scale->slider(), Qt::Key_End);
    bench.settle();
    EXPECT_DOUBLE_EQ(bench.hud().scale, 1.3);
    EXPECT_EQ(scale->valueText(), "130%");
    // Setting the slider halfway writes a margin of 60, the middle of the margin's range.
    marginX->slider()->setValue(DesignerSliderControl::kSteps / 2);
    bench.settle();
    EXPECT_DOUBLE_EQ(bench.hud().marginX, 60);
    // A stored value reads as stored, cut towards zero.
    bench.editHUD([](HUDSettings& hud) { hud.marginX = 119.99; });
    // The text truncates rather than rounds, so 119.99 reads 119 px and not 120 px.
    EXPECT_EQ(marginX->valueText(), "119 px");
    // The slider's position is derived from the stored value and set without writing back into the
    // settings.
    EXPECT_EQ(marginX->slider()->value(), 9999);
    EXPECT_DOUBLE_EQ(bench.hud().marginX, 119.99) << "showing it writes nothing back";
}

TEST(HUDAndTrayDesignerView, HUDTilesKeepTheLastMetricAndTheStripNeedsTwo) {
    Bench bench;
    bench.editHUD([](HUDSettings& hud) { hud.enabledMetrics = {M::cpu, M::gpu, M::fan}; });
    MetricReorderStrip* strip = bench.card().strip();
    ASSERT_TRUE(bench.card().stripBox()->isVisible());
    EXPECT_EQ(bench.chips(strip), (std::vector<std::string>{"CPU", "GPU", "FAN"}));
    // The first chip has no left arrow and the last has no right arrow, since neither can move
    // further.
    EXPECT_EQ(strip->leftArrow(0), nullptr);
    EXPECT_EQ(strip->rightArrow(2), nullptr);
    // The right arrow of the first chip swaps it with its neighbour: CPU, GPU, FAN becomes GPU,
    // CPU, FAN.
    bench.click(strip->rightArrow(0));
    EXPECT_EQ(bench.hud().enabledMetrics, (std::vector<M>{M::gpu, M::cpu, M::fan}));
    EXPECT_EQ(bench.chips(strip), (std::vector<std::string>{"GPU", "CPU", "FAN"}));
    EXPECT_EQ(strip->leftArrow(0), nullptr) << "the arrows follow the new positions";
    // The left arrow of the last chip swaps the last two: GPU, CPU, FAN becomes GPU, FAN, CPU.
    bench.click(strip->leftArrow(2));
    EXPECT_EQ(bench.hud().enabledMetrics, (std::vector<M>{M::gpu, M::fan, M::cpu}));

    // Turning off GPU and then FAN leaves CPU alone in the list.
    bench.click(bench.card().tile(M::gpu));
    bench.click(bench.card().tile(M::fan));
    EXPECT_EQ(bench.hud().enabledMetrics, (std::vector<M>{M::cpu}));
    EXPECT_FALSE(bench.card().stripBox()->isVisible()) << "one metric: no strip";
    // Clicking the only remaining HUD metric is refused, so the tile stays on.
    bench.click(bench.card().tile(M::cpu));
    EXPECT_EQ(bench.hud().enabledMetrics, (std::vector<M>{M::cpu})) << "the last HUD metric stays";
    EXPECT_TRUE(bench.card().tile(M::cpu)->model().isOn);
    // A newly turned-on metric is added at the end of the list, after the existing ones.
    bench.click(bench.card().tile(M::battery));
    EXPECT_EQ(bench.hud().enabledMetrics, (std::vector<M>{M::cpu, M::battery}));
    EXPECT_TRUE(bench.card().stripBox()->isVisible());
    EXPECT_EQ(bench.chips(strip), (std::vector<std::string>{"CPU", "BAT"}));
    EXPECT_EQ(bench.card().shownTiles().size(), 10u) << "no virtual memory without VexoMemra";
}

TEST(HUDAndTrayDesignerView, TargetDisplayNeedsTwoScreensAndPrimaryClearsTheName) {
    {
        // With a single screen there is nothing to choose between, so the target display item is
        // hidden.
        Bench one({"Built-in Retina Display"});
        EXPECT_FALSE(one.card().displayMenuItem()->isVisible());
    }
    // A screen with an empty name gets a numbered fallback, here "Display 2" for the second
    // screen.
    Bench bench({"DELL U2720Q", ""}, true);
    ASSERT_TRUE(bench.card().displayMenuItem()->isVisible());
    KesraPopUpButton* menu = bench.card().displayMenu();
    EXPECT_EQ(menu->entries(), (QStringList{"Primary Display", "DELL U2720Q", "Display 2"}));
    EXPECT_EQ(menu->model().text, "Primary Display");
    // Opened by a click, then an entry chosen.
    bench.click(menu);
    ASSERT_TRUE(menu->menu()->isVisible());
    // Choosing the third entry stores its shown name, the fallback "Display 2", not the screen's
    // empty name.
    menu->menu()->actions().at(2)->trigger();
    // Triggering an action directly does not close the popup, so it is closed by hand before the
    // next step.
    menu->menu()->close();
    bench.settle();
    EXPECT_EQ(bench.hud().preferredScreenName, "Display 2");
    EXPECT_EQ(menu->selectedIndex(), 2);
    // The first entry, Primary Display, clears the stored name instead of storing its label.
    menu->menu()->actions().at(0)->trigger();
    bench.settle();
    EXPECT_FALSE(bench.hud().preferredScreenName.has_value());
    EXPECT_EQ(menu->model().text, "Primary Display");
    // A screen that went away stays stored and shown, with no entry marked.
    bench.editHUD([](HUDSettings& hud) { hud.preferredScreenName = "LG UltraFine"; });
    EXPECT_EQ(menu->model().text, "LG UltraFine");
    EXPECT_FALSE(menu->selectedIndex().has_value());
    EXPECT_EQ(bench.card().shownTiles().size(), 11u) << "VexoMemra installed: virtual memory offered";
    // Screens come and go while the page is shown.
    bench.model().setAvailableScreenNames({"DELL U2720Q"});
    bench.settle();
    EXPECT_FALSE(bench.card().displayMenuItem()->isVisible());
}

TEST(HUDAndTrayDesignerView, TrayControlsWriteTheMenuBarSettings) {
    Bench bench;
    const TraySettings before = bench.tray();
    // The show switch changes only isEnabled; a second click restores the whole record.
    bench.click(bench.trayCard().showSwitch());
    TraySettings off = before;
    off.isEnabled = false;
    EXPECT_EQ(bench.tray(), off);
    bench.click(bench.trayCard().showSwitch());
    EXPECT_EQ(bench.tray(), before);

    // A style chip selects its style, and only that chip is marked.
    bench.click(bench.trayCard().styleChip(TrayDisplayStyle::iconOnly));
    EXPECT_EQ(bench.tray().style, TrayDisplayStyle::iconOnly);
    for (const auto style : allCases<TrayDisplayStyle>()) {
        EXPECT_EQ(bench.trayCard().styleChip(style)->model().isSelected, style == TrayDisplayStyle::iconOnly);
    }
    bench.click(bench.trayCard().checkBox(MenuBarTrayDesignerPresenter::Flag::useSeparateItems));
    EXPECT_EQ(bench.tray().useSeparateItems, !before.useSeparateItems);
    // Semantic colours start on, so one click turns them off.
    bench.click(bench.trayCard().checkBox(MenuBarTrayDesignerPresenter::Flag::useSemanticColors));
    EXPECT_FALSE(bench.tray().useSemanticColors);
    KesraSegmentedPicker* memory = bench.trayCard().memoryPicker();
    // The third segment selects both; the memory format lives at the top level of the
    // configuration, not in the tray settings.
    QTest::mouseClick(memory, Qt::LeftButton, {}, memory->segmentCenter(2));
    bench.settle();
    EXPECT_EQ(bench.model().config().memoryDisplayFormat, MemoryDisplayFormat::both);
    EXPECT_EQ(memory->selectedIndex(), 2);
}

TEST(HUDAndTrayDesignerView, TrayTilesMayEmptyTheListAndTheStripShowsTheStoredOrder) {
    Bench bench;
    // The default list stores virtual memory: a chip, although no tile offers it.
    EXPECT_EQ(bench.chips(bench.trayCard().strip()), (std::vector<std::string>{"CPU", "RAM", "VRAM", "TMP", "GPU"}));
    EXPECT_EQ(bench.trayCard().shownTiles().size(), 10u);
    // The right arrow on the first chip swaps CPU and RAM; the stored list keeps virtual memory in
    // its place even though no tile offers it.
    bench.click(bench.trayCard().strip()->rightArrow(0));
    EXPECT_EQ(bench.tray().enabledMetrics, (std::vector<M>{M::memory, M::cpu, M::virtualMemory, M::temperature, M::gpu}));
    // The list is replaced through the model so the steps below start from two known metrics.
    bench.model().updateConfig([](KesraAppConfiguration& config) { config.tray.enabledMetrics = {M::gpu, M::cpu}; });
    bench.settle();
    // With one metric left there is nothing to reorder, so the strip hides.
    bench.click(bench.trayCard().tile(M::gpu));
    EXPECT_FALSE(bench.trayCard().stripBox()->isVisible());
    // Unlike the HUD, the tray accepts turning off its last metric.
    bench.click(bench.trayCard().tile(M::cpu));
    EXPECT_TRUE(bench.tray().enabledMetrics.empty()) << "the menu bar may show no metric";
    for (auto* tile : bench.trayCard().shownTiles()) EXPECT_FALSE(tile->model().isOn);
    // Metrics turned on again are appended in the order of the clicks.
    bench.click(bench.trayCard().tile(M::disk));
    bench.click(bench.trayCard().tile(M::network));
    EXPECT_EQ(bench.tray().enabledMetrics, (std::vector<M>{M::disk, M::network}));
    EXPECT_TRUE(bench.trayCard().stripBox()->isVisible());
    EXPECT_EQ(bench.chips(bench.trayCard().strip()), (std::vector<std::string>{"DSK", "NET"}));
}

TEST(HUDAndTrayDesignerView, TurkishTexts) {
    // Two screens are given so that the display menu is in use on this page.
    Bench bench({"A", "B"}, false, VexoLanguage::tr);
    EXPECT_EQ(bench.card().title()->text().toStdString(), "Sabit / Yüzen Masaüstü HUD Paneli");
    EXPECT_EQ(bench.card().enableSwitch()->text().toStdString(), "HUD Aktif");
    EXPECT_EQ(bench.card().resetButton()->label().text.toStdString(), "Varsayılana Dön");
    EXPECT_EQ(bench.card().presetButton(HUDPreset::macBookNotchWings)->label().text.toStdString(), "Çentik Kanatları");
    EXPECT_EQ(bench.card().placementGrid()->zone(HUDPositionAnchor::topRight)->text().toStdString(), "Sağ Üst ★");
    EXPECT_EQ(bench.card().checkBox(DesktopHUDDesignerPresenter::Flag::hideInFullscreen)->text().toStdString(),
              "Tam Ekranda Gizle");
    EXPECT_EQ(bench.card().layoutTile(HUDLayoutMode::horizontalPill)->model().title.toStdString(), "Yatay Hap (Pill)");
    EXPECT_EQ(bench.card().layerMenu()->model().text.toStdString(), "Her Zaman Üstte");
    EXPECT_EQ(bench.card().styleMenu()->model().text.toStdString(), "Vexo Tintrelle");
    EXPECT_EQ(bench.card().displayMenu()->model().text.toStdString(), "Ana Ekran");
    EXPECT_EQ(bench.card().slider(Field::marginY)->title().toStdString(), "Dikey Kenar Boşluğu Y");
    EXPECT_EQ(bench.card().tile(M::power)->model().title, "Güç (W)");
    EXPECT_EQ(bench.card().strip()->title().toStdString(), "HUD Metrik Sırası (◀ / ▶)");
    // The tooltip stays the raw case name in Turkish too.
    EXPECT_EQ(bench.card().swatch(VexoProductPalette::deepAbyss)->toolTip().toStdString(), "deepAbyss");
    EXPECT_EQ(bench.trayCard().title()->text().toStdString(), "Menü Çubuğu (Tray) Canlı Gösterge");
    EXPECT_EQ(bench.trayCard().showSwitch()->text().toStdString(), "Menü Çubuğunda Göster");
    EXPECT_EQ(bench.trayCard().styleChip(TrayDisplayStyle::compactInline)->model().title.toStdString(),
              "Kompakt Tek Satır");
    EXPECT_EQ(bench.trayCard().checkBox(MenuBarTrayDesignerPresenter::Flag::useSeparateItems)->text().toStdString(),
              "Ayrı Menü Çubuğu Modülleri");
    EXPECT_EQ(bench.trayCard().memoryPicker()->labels(),
              (QStringList{QStringLiteral("Yüzde (%)"), QStringLiteral("Kullanılan GB"), QStringLiteral("GB + %")}));
    EXPECT_EQ(bench.trayCard().strip()->title().toStdString(), "Menü Çubuğu Metrik Sırası (◀ / ▶)");
    // The preset's toast is also translated, preset name included.
    bench.click(bench.card().presetButton(HUDPreset::developerPro));
    EXPECT_EQ(bench.model().toastMessage(), "HUD profili uygulandı: Geliştirici Pro");
    // The language switched while the page is shown.
    bench.model().setLanguage(VexoLanguage::en);
    bench.settle();
    EXPECT_EQ(bench.card().enableSwitch()->text().toStdString(), "Enable HUD");
}

TEST(HUDAndTrayDesignerView, AFlagTitleLongerThanItsCellRunsOnToASecondLine) {
    struct Case {
        VexoLanguage language;
        int pageWidth;  // 683: the Studio at 880 points; 1003: at 1240
        bool wraps;
    };
    const Case cases[] = {{VexoLanguage::tr, 683, true},
                          {VexoLanguage::tr, 1003, true},
                          {VexoLanguage::en, 683, false},
                          {VexoLanguage::en, 1003, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language == VexoLanguage::tr ? "tr " : "en ") + std::to_string(c.pageWidth));
        Bench bench({}, false, c.language, c.pageWidth);
        KesraCheckBox* clickThrough = bench.card().checkBox(DesktopHUDDesignerPresenter::Flag::isClickThrough);
        KesraCheckBox* lock = bench.card().checkBox(DesktopHUDDesignerPresenter::Flag::isPositionLocked);
        // The size hint gives the height of the title on one line, the unit for the bounds below.
        const int oneLine = clickThrough->sizeHint().height();
        // The title wraps exactly when the cell is narrower than the title's one-line width.
        EXPECT_EQ(clickThrough->width() < clickThrough->sizeHint().width(), c.wraps) << clickThrough->width();
        if (c.wraps) {
            // Two lines, so the chord is not cut away.
            EXPECT_GE(clickThrough->height(), 2 * oneLine - 2);
            EXPECT_LT(clickThrough->height(), 3 * oneLine - 4);
        } else {
            EXPECT_EQ(clickThrough->height(), oneLine);
        }
        // Its row's boxes stay on one line: the row's items are centred on the same height.
        EXPECT_EQ(lock->geometry().center().y(), clickThrough->geometry().center().y());
        // The neighbouring box keeps its one-line height, so the wrap does not stretch the whole
        // row.
        EXPECT_EQ(lock->height(), lock->sizeHint().height());
    }
}

TEST(HUDAndTrayDesignerView, SettingsSideBySideFrom658AndTheHeaderStacksWhenNarrow) {
    struct Case {
        int pageWidth;
        int columns;
        bool headerWide;
    };
    // The card's content is the page less 2 × 18 of margin, 2 × 16 of padding and the scroll bar.
    const Case cases[] = {{1003, 2, true}, {683, 1, false}, {1200, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        Bench bench({}, false, VexoLanguage::en, c.pageWidth);
        // The grid's width is printed with the column check, so a failure shows which width led to
        // the wrong column count.
        const int width = bench.card().settingsGrid()->width();
        EXPECT_EQ(bench.card().settingsGrid()->columnCount(), c.columns) << width;
        EXPECT_EQ(bench.card().header()->isWide(), c.headerWide);
        const QWidget* placement = bench.card().placementGrid();
        const QWidget* menus = bench.card().layerMenu();
        const QPoint placementAt = placement->mapTo(bench.page.get(), QPoint(0, 0));
        const QPoint menuAt = menus->mapTo(bench.page.get(), QPoint(0, 0));
        // With two or more columns the style menus sit right of the placement grid; with one they
        // sit below it.
        if (c.columns >= 2) {
            EXPECT_GT(menuAt.x(), placementAt.x() + placement->width()) << "style column beside the placement";
        } else {
            EXPECT_GT(menuAt.y(), placementAt.y() + placement->height()) << "style column below the placement";
        }
    }
    // A grid over two empty widgets asks for 658 wide, the width from which the two sections sit
    // side by side.
    EXPECT_EQ(HUDDesignerSettingsGrid(new QWidget(), new QWidget()).sizeHint().width(), 658);
}

TEST(HUDAndTrayDesignerView, TheLiveHUDAndMenuBarFollowAtOnce) {
    Bench bench;
    // The shell's road: a changed document re-syncs the tray and the HUD.
    FakeTrayHost host;
    test::FakeSuiteAccess suite;
    MenuBarTelemetryController::Environment trayEnvironment;
    trayEnvironment.host = &host;
    trayEnvironment.suite = suite.access(bench.harness.commandBus);
    trayEnvironment.availableArea = [](QPoint) { return QRect(0, 0, 1600, 1000); };
    trayEnvironment.makePopoverContent = [](QWidget* window) { return new QWidget(window); };
    trayEnvironment.logger = bench.harness.logger;
    MenuBarTelemetryController tray(bench.model(), std::move(trayEnvironment));
    auto screens = std::make_shared<FakeHUDScreens>();
    // One screen of 1512 by 982 at x 0 gives the HUD a single place to appear.
    screens->list = {FakeHUDScreens::plain("display-1", "Built-in Retina Display", 0, 1512, 982)};
    FloatingHUDWindowController::Environment hudEnvironment;
    hudEnvironment.mainQueue = bench.harness.queue;
    hudEnvironment.screens = screens;
    hudEnvironment.windowList = std::make_shared<FakeHUDWindowList>();
    hudEnvironment.makePanel = [] {
        auto panel = std::make_unique<FakeHUDPanel>();
        // Every panel reports a fitting size of 266 by 300 and sits on the one screen, so its
        // frame is predictable.
        panel->fitting = {266, 300};
        panel->screen = "Built-in Retina Display";
        return panel;
    };
    // The pointer is far off-screen, outside any panel.
    hudEnvironment.pointerLocation = [] { return VexoScreenPoint{-500, -500}; };
    hudEnvironment.ownApplicationIdentifier = "VexoKesra";
    hudEnvironment.ownPID = 4000;
    FloatingHUDWindowController hud(bench.model(), std::move(hudEnvironment));
    // Without this hook the controllers would not see the page's writes; it does what the shell
    // does on each changed document.
    bench.model().onConfigUpdated = [&](const KesraAppConfiguration&) {
        tray.syncWithConfiguration();
        hud.syncWithConfiguration();
    };
    // The hook fires only on later updates, so the starting state is synced once by hand.
    tray.syncWithConfiguration();
    hud.syncWithConfiguration();
    // A fresh start: the brand mark's item, then one item per metric, left to right in metric order.
    std::vector<std::string> shown;
    for (const auto* item : host.leftToRight()) shown.push_back(item->name());
    ASSERT_EQ(shown, (std::vector<std::string>{"VexoKesra.Tray.Brand", "VexoKesra.Tray.cpu", "VexoKesra.Tray.memory",
                                               "VexoKesra.Tray.temperature", "VexoKesra.Tray.gpu"}));
    ASSERT_EQ(hud.instances().size(), 1u);

    // Switching the HUD off removes its only instance.
    bench.click(bench.card().enableSwitch());
    EXPECT_TRUE(hud.instances().empty()) << "switched off: the HUD is gone";
    // A zone turns the HUD back on, so one instance comes back at the bottom-left corner.
    bench.click(bench.card().placementGrid()->zone(HUDPositionAnchor::bottomLeft));
    ASSERT_EQ(hud.instances().size(), 1u) << "a zone shows it again";
    const auto frame = hud.instances()[0].panel->frame();
    // The screen starts at x 0 and the default margin is 16, so the frame's x is 16.
    EXPECT_EQ(frame.x, 16) << "at the bottom-left corner, the margin in";

    // The five separate items show the flag starts on; clearing it leaves one combined item.
    bench.click(bench.trayCard().checkBox(MenuBarTrayDesignerPresenter::Flag::useSeparateItems));
    EXPECT_EQ(host.names(), (std::vector<std::string>{"VexoKesra.Tray.Combined"}));
    // Hiding the tray from the menu bar removes every item, the combined one included.
    bench.click(bench.trayCard().showSwitch());
    EXPECT_TRUE(host.items.empty()) << "hidden from the menu bar";
}

}  // namespace
}  // namespace vexo
