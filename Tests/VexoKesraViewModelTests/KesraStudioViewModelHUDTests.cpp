/*
 * Checks how the view model edits the HUD and tray settings: toggling and moving metrics, pinning
 * sensors, anchors, layouts and drags, reset, presets with their toasts, and screen naming. Every
 * command goes through the model's document, so ConfigChanges collects the documents announced by
 * onConfigUpdated to tell real changes from refused ones. Sensor readings and screen names come
 * from harness.shape and harness.screens, which are set before make().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using enum KesraMetricKind;

/// Counts the document's changes through the configuration-changed callback.
struct ConfigChanges {
    // The callback captures this, so the object must stay where it is for as long as the model may
    // call it.
    explicit ConfigChanges(KesraStudioViewModel& model) {
        model.onConfigUpdated = [this](const KesraAppConfiguration& config) { documents.push_back(config); };
    }
    std::vector<KesraAppConfiguration> documents;
};

TEST(KesraStudioViewModelHUD, HUDMetricsToggleMoveAndNeverLoseTheLastOne) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    ConfigChanges changes(model);

    model.updateConfig([](KesraAppConfiguration& config) { config.hud.enabledMetrics = {cpu, memory, gpu}; });
    // Clearing drops the setup change, so later counts start from zero.
    changes.documents.clear();

    // Toggling a metric that is absent appends it at the end; toggling one that is present removes
    // it.
    model.toggleHUDMetric(disk);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{cpu, memory, gpu, disk}));
    model.toggleHUDMetric(memory);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{cpu, gpu, disk}));

    // An exchange, not a shift; out of range or missing metrics change nothing.
    model.moveHUDMetric(cpu, 2);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{disk, gpu, cpu}));
    // gpu at index 1 moved by -1 swaps places with disk at index 0.
    model.moveHUDMetric(gpu, -1);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{gpu, disk, cpu}));
    EXPECT_EQ(changes.documents.size(), 4u);
    // gpu at 0 with -1 and cpu at 2 with +1 would leave the list, and battery is not in it; none
    // changes the list or announces a document.
    model.moveHUDMetric(gpu, -1);
    model.moveHUDMetric(cpu, 1);
    model.moveHUDMetric(battery, 1);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{gpu, disk, cpu}));
    EXPECT_EQ(changes.documents.size(), 4u);

    // The last HUD metric stays, without an assignment.
    model.toggleHUDMetric(gpu);
    model.toggleHUDMetric(disk);
    EXPECT_EQ(changes.documents.size(), 6u);
    // Removing the only remaining metric is refused and no document is announced, so the count
    // stays at 6.
    model.toggleHUDMetric(cpu);
    EXPECT_EQ(model.config().hud.enabledMetrics, (std::vector{cpu}));
    EXPECT_EQ(changes.documents.size(), 6u);
}

TEST(KesraStudioViewModelHUD, TrayMetricsMayAllGo) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    model.updateConfig([](KesraAppConfiguration& config) { config.tray.enabledMetrics = {cpu, temperature}; });

    // Unlike the HUD list, the tray list may become empty.
    model.moveTrayMetric(temperature, -1);
    EXPECT_EQ(model.config().tray.enabledMetrics, (std::vector{temperature, cpu}));
    model.toggleTrayMetric(temperature);
    model.toggleTrayMetric(cpu);
    EXPECT_TRUE(model.config().tray.enabledMetrics.empty());
    model.toggleTrayMetric(power);
    EXPECT_EQ(model.config().tray.enabledMetrics, (std::vector{power}));
}

TEST(KesraStudioViewModelHUD, PinsKeepTheirOrderAndVanishedSensorsAreSkipped) {
    test::ViewModelHarness harness;
    harness.shape = [](SystemKesraSnapshot& sample) {
        sample.thermal.sensors = {ThermalSensorReading{.id = "smc:TC0P", .celsius = 60},
                                  ThermalSensorReading{.id = "hid:PMU tdie1", .celsius = 55},
                                  ThermalSensorReading{.id = "smc:Tg0f", .celsius = 48}};
    };
    auto& model = harness.make();
    // Draining the queue delivers the shaped sample, so the readings exist before pinning.
    harness.queue->drain();

    model.togglePinSensor("smc:Tg0f");
    // Unknown IDs can be pinned too; toggling the same ID twice removes it again.
    model.togglePinSensor("gone:sensor");
    model.togglePinSensor("smc:TC0P");
    model.togglePinSensor("hid:PMU tdie1");
    model.togglePinSensor("hid:PMU tdie1");
    // The pins keep the order in which they were added.
    EXPECT_EQ(model.config().hud.pinnedSensorIDs, (std::vector<std::string>{"smc:Tg0f", "gone:sensor", "smc:TC0P"}));
    EXPECT_EQ(model.pinnedSensorIDs(), (std::set<std::string>{"gone:sensor", "smc:TC0P", "smc:Tg0f"}));

    std::vector<std::string> shown;
    for (const auto& reading : model.pinnedSensorReadings()) shown.push_back(reading.id);
    // The readings follow the pin order and skip the ID that has no sensor in the sample.
    EXPECT_EQ(shown, (std::vector<std::string>{"smc:Tg0f", "smc:TC0P"}));
}

TEST(KesraStudioViewModelHUD, AnchorLayoutAndDragFollowTheirRules) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = false; });

    // A drag sets the anchor to free and stores the origin; the second drag has no screen name and
    // keeps the earlier one, and neither drag turns the HUD on.
    model.recordDraggedHUDOrigin(120, 340, std::string("DELL U2720Q"));
    model.recordDraggedHUDOrigin(130, 350, std::nullopt);
    EXPECT_EQ(model.config().hud.anchor, HUDPositionAnchor::free);
    EXPECT_EQ(model.config().hud.customOriginX, 130);
    EXPECT_EQ(model.config().hud.customOriginY, 350);
    EXPECT_EQ(model.config().hud.preferredScreenName, "DELL U2720Q");
    EXPECT_FALSE(model.config().hud.isEnabled);

    // Choosing an anchor turns the HUD on; free keeps the dragged origin, while a fixed anchor
    // clears it.
    model.setHUDAnchor(HUDPositionAnchor::free);
    EXPECT_EQ(model.config().hud.customOriginX, 130);
    EXPECT_TRUE(model.config().hud.isEnabled);
    model.setHUDAnchor(HUDPositionAnchor::bottomLeft);
    EXPECT_EQ(model.config().hud.customOriginX, std::nullopt);
    EXPECT_EQ(model.config().hud.customOriginY, std::nullopt);

    // The vertical strip layout keeps the chosen anchor.
    model.setHUDLayout(HUDLayoutMode::verticalStrip);
    EXPECT_EQ(model.config().hud.anchor, HUDPositionAnchor::bottomLeft);
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = false; });
    // The notch island layout moves the anchor to top centre and turns a hidden HUD on, without a
    // toast.
    model.setHUDLayout(HUDLayoutMode::notchIsland);
    EXPECT_EQ(model.config().hud.layout, HUDLayoutMode::notchIsland);
    EXPECT_EQ(model.config().hud.anchor, HUDPositionAnchor::topCenter);
    EXPECT_TRUE(model.config().hud.isEnabled);
    EXPECT_EQ(model.toastMessage(), std::nullopt);
}

TEST(KesraStudioViewModelHUD, ResetRestoresEveryHUDFieldAndIsSaved) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    model.updateConfig([](KesraAppConfiguration& config) {
        auto& hud = config.hud;
        hud = HUDSettings{
            .isEnabled = false,
            .anchor = HUDPositionAnchor::free,
            .layout = HUDLayoutMode::topBar,
            .layerLevel = HUDLayerLevel::desktopWidget,
            .themeStyle = HUDThemeStyle::obsidianGlass,
            .palette = VexoProductPalette::deepViolet,
            .opacity = 0.4,
            .scale = 1.4,
            .marginX = 2,
            .marginY = 3,
            .isPositionLocked = true,
            .isClickThrough = true,
            .autoFadeOnHover = true,
            .hideInFullscreen = true,
            .kesraGlowOnAlert = false,
            .showOnAllDisplays = true,
            .showSparklines = false,
            .showPerCoreBars = false,
            .showTopProcesses = false,
            .enabledMetrics = {disk},
            .pinnedSensorIDs = {"smc:TC0P"},
            .customOriginX = 5,
            .customOriginY = 6,
            .preferredScreenName = "Built-in",
        };
    });
    // Reset replaces every HUD field, including pins, origin and screen name, and is saved like an
    // ordinary change.
    model.resetHUDDefaults();
    const HUDSettings expected{
        .isEnabled = true,
        .anchor = HUDPositionAnchor::topRight,
        .layout = HUDLayoutMode::compactCard,
        .layerLevel = HUDLayerLevel::alwaysOnTop,
        .themeStyle = HUDThemeStyle::tintrelle,
        .palette = VexoProductPalette::deepEmerald,
        .opacity = 0.9,
        .scale = 1.0,
        .marginX = 16,
        .marginY = 14,
        .isPositionLocked = false,
        .isClickThrough = false,
        .autoFadeOnHover = false,
        .hideInFullscreen = false,
        .kesraGlowOnAlert = true,
        .showOnAllDisplays = false,
        .showSparklines = true,
        .showPerCoreBars = true,
        .showTopProcesses = true,
        .enabledMetrics = {cpu, clock, memory, virtualMemory, temperature, gpu, fan, power, network},
        .pinnedSensorIDs = {},
        .customOriginX = std::nullopt,
        .customOriginY = std::nullopt,
        .preferredScreenName = std::nullopt,
    };
    EXPECT_EQ(model.config().hud, expected);
    EXPECT_EQ(model.toastMessage(), "HUD reset to Top-Right Fixed default");

    // Waiting exactly configSaveDelay is enough for the save to have run.
    harness.queue->advance(KesraStudioViewModel::configSaveDelay);
    EXPECT_EQ(KesraConfigStore(harness.configFile()).load().hud, expected);
}

TEST(KesraStudioViewModelHUD, TogglesAndPresetShowTheirToastsInBothLanguages) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    struct Case {
        std::function<void()> command;
        const char* english;
    };
    const std::vector<Case> cases{
        {[&] { model.toggleHUDVisible(); }, "Floating HUD hidden"},
        {[&] { model.toggleHUDVisible(); }, "Floating HUD enabled"},
        {[&] { model.toggleHUDPositionLock(); }, "HUD position locked"},
        {[&] { model.toggleHUDPositionLock(); }, "HUD position unlocked (draggable)"},
        {[&] { model.toggleHUDClickThrough(); }, "Click-through Ghost Mode ON (Ctrl+Alt+L to disable)"},
        {[&] { model.toggleHUDClickThrough(); }, "Click-through Ghost Mode OFF"},
        {[&] { model.togglePause(); }, "Live telemetry paused"},
        {[&] { model.togglePause(); }, "Live telemetry resumed"},
        {[&] { model.applyHUDPreset(HUDPreset::gpuRenderWatch); }, "Applied HUD preset: AI / GPU Render"},
    };
    // The cases run in order on one model, so each toggle command's second run undoes its first
    // and shows the opposite toast.
    for (const auto& item : cases) {
        item.command();
        EXPECT_EQ(model.toastMessage(), item.english);
        EXPECT_FALSE(model.toastIsError());
    }
    // With every toggle undone, the final HUD equals the preset applied to the default HUD record.
    EXPECT_EQ(model.config().hud, apply(HUDPreset::gpuRenderWatch, HUDSettings::defaultRecord()));

    // After the language changes, the same commands show Turkish toasts.
    model.setLanguage(VexoLanguage::tr);
    model.toggleHUDVisible();
    EXPECT_EQ(model.toastMessage(), "Yüzen HUD gizlendi");
    // Applying this preset shows the HUD even though it was just hidden.
    model.applyHUDPreset(HUDPreset::macBookNotchWings);
    EXPECT_EQ(model.toastMessage(), "HUD profili uygulandı: Çentik Kanatları");
    EXPECT_TRUE(model.config().hud.isEnabled);
    model.resetHUDDefaults();
    EXPECT_EQ(model.toastMessage(), "HUD Sağ Üst Sabit varsayılana sıfırlandı");
}

TEST(KesraStudioViewModelHUD, ScreensWithoutANameAreNumbered) {
    test::ViewModelHarness harness;
    // Names come from harness.screens; an empty name becomes "Display" followed by its 1-based
    // position.
    harness.screens = {"", "DELL U2720Q", ""};
    auto& model = harness.make();
    EXPECT_EQ(model.availableScreenNames(), (std::vector<std::string>{"Display 1", "DELL U2720Q", "Display 3"}));

    harness.screens = {"", ""};
    // refreshScreenList reads the harness's current list again, so the numbering follows the new
    // list.
    model.refreshScreenList();
    EXPECT_EQ(model.availableScreenNames(), (std::vector<std::string>{"Display 1", "Display 2"}));
}

}  // namespace
}  // namespace vexo
