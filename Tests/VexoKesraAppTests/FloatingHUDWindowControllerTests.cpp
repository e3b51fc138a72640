/*
 * Drives the controller that keeps one floating HUD panel per chosen screen in step with the view
 * model's HUD settings. It uses scripted screens, a scripted window list, fake panels and a manual
 * main queue. Configuration edits reach the controller through the view model's update callback,
 * which calls the sync step; sync decides which screens get panels, places and layers them, and
 * sets mouse handling and opacity. Timed work, such as the hover fade and the size and full-screen
 * checks, runs only when a test advances the queue or calls the refresh by hand. Static helpers
 * for window level, panel size, scale and opacity are also checked on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "VexoKesraApp/HUD/FakeHUDPanel.hpp"
#include "VexoKesraApp/HUD/FakeHUDScreens.hpp"
#include "VexoKesraApp/HUD/FakeHUDWindowList.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Rect = HUDGeometryCalculator::Rect;
using Screen = HUDScreens::Screen;
using Layer = HUDPanel::Layer;

/// A controller over a harness view model, scripted screens and window list, and fake panels.
struct ControllerBench {
    // The constructor does not sync, so each test either calls the sync itself or makes a
    // configuration edit before panels exist.
    ControllerBench() : viewModel(harness.make()) {
        screens->list = {FakeHUDScreens::plain("display-1", "Built-in Retina Display", 0, 1512, 982)};
        FloatingHUDWindowController::Environment environment;
        environment.mainQueue = harness.queue;
        environment.screens = screens;
        environment.windowList = windows;
        // Ownership of each new panel goes to the controller while a raw pointer stays in panels,
        // so tests can count how many were ever made. Each panel copies the bench's fitting size
        // when made, so changing fitting later only affects panels made afterwards.
        environment.makePanel = [this] {
            auto panel = std::make_unique<FakeHUDPanel>();
            panel->fitting = fitting;
            panel->screen = "Built-in Retina Display";
            panels.push_back(panel.get());
            return panel;
        };
        // The pointer starts far outside any screen, so the hover fade cannot trigger until a test
        // moves it.
        environment.pointerLocation = [this] { return pointer; };
        // The own identifier and process id are what the full-screen check compares windows
        // against to skip this application's own ones.
        environment.ownApplicationIdentifier = "VexoKesra";
        environment.ownPID = 4000;
        controller = std::make_unique<FloatingHUDWindowController>(viewModel, std::move(environment));
        // The shell's road: a configuration change re-syncs the panels.
        viewModel.onConfigUpdated = [this](const KesraAppConfiguration&) { controller->syncWithConfiguration(); };
    }

    // updateConfig fires onConfigUpdated, so every hud edit also runs a sync.
    void hud(const std::function<void(HUDSettings&)>& edit) {
        viewModel.updateConfig([&](KesraAppConfiguration& config) { edit(config.hud); });
    }
    // The cast holds because makePanel only ever makes FakeHUDPanel; at() throws if there are
    // fewer instances than the index asks for.
    FakeHUDPanel& panel(std::size_t index = 0) {
        return static_cast<FakeHUDPanel&>(*controller->instances().at(index).panel);
    }

    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel;
    std::shared_ptr<FakeHUDScreens> screens = std::make_shared<FakeHUDScreens>();
    std::shared_ptr<FakeHUDWindowList> windows = std::make_shared<FakeHUDWindowList>();
    std::vector<FakeHUDPanel*> panels;
    // This is the default measured content size handed to each new panel.
    HUDGeometryCalculator::Size fitting{266, 300};
    VexoScreenPoint pointer{-500, -500};
    std::unique_ptr<FloatingHUDWindowController> controller;
};

TEST(FloatingHUDWindowController, OnePanelPerScreenAndAPanelGoesWithItsScreen) {
    ControllerBench bench;
    bench.screens->list = {FakeHUDScreens::plain("display-1", "Left", 0, 1512, 982),
                           FakeHUDScreens::plain("display-2", "Middle", 1512, 1920, 1080),
                           FakeHUDScreens::plain("display-3", "Right", 3432, 2560, 1440)};
    // Instances follow the screen list order and are keyed by each screen's key.
    bench.hud([](HUDSettings& hud) { hud.showOnAllDisplays = true; });

    ASSERT_EQ(bench.controller->instances().size(), 3U);
    EXPECT_EQ(bench.controller->instances()[0].screenKey, "display-1");
    EXPECT_EQ(bench.controller->instances()[1].screenKey, "display-2");
    EXPECT_EQ(bench.controller->instances()[2].screenKey, "display-3");
    for (auto* panel : bench.panels) EXPECT_TRUE(panel->isVisible());
    // Each stands in the top-right corner of its own screen's visible area.
    EXPECT_EQ(bench.panel(1).frame(), (Rect{1512 + 1920 - 266 - 16, 1080 - 25 - 300 - 14, 266, 300}));

    const auto leftFrames = bench.panels[0]->frames.size();
    // The harness supplies the names of the remaining screens; the empty one comes back as Display
    // 2 in the list checked below.
    bench.harness.screens = {"Left", ""};
    // Removing the middle screen drops only its instance, and the right screen's panel moves to
    // index 1 under its own key.
    bench.screens->change({bench.screens->list[0], bench.screens->list[2]});
    ASSERT_EQ(bench.controller->instances().size(), 2U);
    EXPECT_EQ(bench.controller->instances()[1].screenKey, "display-3");
    EXPECT_EQ(bench.panels.size(), 3U) << "the remaining panels are kept, none is made anew";
    EXPECT_EQ(bench.panels[0]->frames.size(), leftFrames) << "an untouched panel is not moved";
    // The screen change also refreshed the view model's list of screen names.
    EXPECT_EQ(bench.viewModel.availableScreenNames(), (std::vector<std::string>{"Left", "Display 2"}));

    // Without "all displays" only the primary (or the preferred) screen keeps a panel.
    bench.hud([](HUDSettings& hud) {
        hud.showOnAllDisplays = false;
        hud.preferredScreenName = "Right";
    });
    ASSERT_EQ(bench.controller->instances().size(), 1U);
    EXPECT_EQ(bench.controller->instances()[0].screenKey, "display-3");
    // A preferred name that matches no screen falls back to display-1, the first in the list.
    bench.hud([](HUDSettings& hud) { hud.preferredScreenName = "Unplugged"; });
    EXPECT_EQ(bench.controller->instances()[0].screenKey, "display-1");
    // No screens at all: no panel.
    bench.screens->change({});
    EXPECT_TRUE(bench.controller->instances().empty());
}

TEST(FloatingHUDWindowController, SwitchedOffOrHiddenReleasesEveryPanel) {
    ControllerBench bench;
    bench.controller->syncWithConfiguration();
    ASSERT_EQ(bench.controller->instances().size(), 1U);
    // Disabling releases the panels rather than just hiding them, so re-enabling must make a fresh
    // one.
    bench.hud([](HUDSettings& hud) { hud.isEnabled = false; });
    EXPECT_TRUE(bench.controller->instances().empty());
    bench.hud([](HUDSettings& hud) { hud.isEnabled = true; });
    ASSERT_EQ(bench.controller->instances().size(), 1U);
    EXPECT_EQ(bench.panels.size(), 2U) << "a new panel after the HUD came back";
    // hideAll empties the instances directly, without any configuration change.
    bench.controller->hideAll();
    EXPECT_TRUE(bench.controller->instances().empty());
}

TEST(FloatingHUDWindowController, WindowLevelFollowsTheLayerAndTheLayout) {
    struct Case {
        HUDLayerLevel layer;
        HUDLayoutMode layout;
        FloatingHUDWindowController::WindowLevel expected;
    };
    // Always-on-top maps to the floating layer for the card and to the higher screen-saver layer
    // for the notch island, both shown over full-screen apps. The desktop-widget setting ignores
    // the layout and is not shown over full screen.
    const Case cases[] = {
        {HUDLayerLevel::alwaysOnTop, HUDLayoutMode::compactCard, {Layer::floating, true}},
        {HUDLayerLevel::alwaysOnTop, HUDLayoutMode::notchIsland, {Layer::screenSaver, true}},
        {HUDLayerLevel::desktopWidget, HUDLayoutMode::compactCard, {Layer::desktopWidget, false}},
        {HUDLayerLevel::desktopWidget, HUDLayoutMode::notchIsland, {Layer::desktopWidget, false}},
    };
    for (const auto& c : cases) {
        HUDSettings hud = HUDSettings::defaultRecord();
        hud.layerLevel = c.layer;
        hud.layout = c.layout;
        EXPECT_EQ(FloatingHUDWindowController::windowLevel(hud), c.expected);
    }

    // Existing panels follow on the next sync, there and back.
    ControllerBench bench;
    bench.controller->syncWithConfiguration();
    bench.hud([](HUDSettings& hud) { hud.layerLevel = HUDLayerLevel::desktopWidget; });
    EXPECT_EQ(bench.panel().layer, Layer::desktopWidget);
    EXPECT_FALSE(bench.panel().visibleOverFullScreen);
    bench.hud([](HUDSettings& hud) { hud.layerLevel = HUDLayerLevel::alwaysOnTop; });
    EXPECT_EQ(bench.panel().layer, Layer::floating);
    // A layout change re-levels the existing panel in place, and no second panel is made.
    bench.viewModel.setHUDLayout(HUDLayoutMode::notchIsland);
    EXPECT_EQ(bench.panel().layer, Layer::screenSaver);
    EXPECT_EQ(bench.panels.size(), 1U);
}

TEST(FloatingHUDWindowController, MouseHandlingAndMovabilityFollowTheSettings) {
    struct Case {
        bool locked, clickThrough, allDisplays;
        HUDLayoutMode layout;
        bool movable;
    };
    // Only the first row is movable: a lock, click-through, the notch island or showing on every
    // display each disables dragging. Click-through itself is passed straight to the panel.
    const Case cases[] = {
        {false, false, false, HUDLayoutMode::compactCard, true},
        {true, false, false, HUDLayoutMode::compactCard, false},
        {false, true, false, HUDLayoutMode::compactCard, false},
        {false, false, false, HUDLayoutMode::notchIsland, false},
        // A drag on every display would be forgotten at the next re-place: it is refused.
        {false, false, true, HUDLayoutMode::compactCard, false},
    };
    for (const auto& c : cases) {
        ControllerBench bench;
        bench.hud([&](HUDSettings& hud) {
            hud.isPositionLocked = c.locked;
            hud.isClickThrough = c.clickThrough;
            hud.showOnAllDisplays = c.allDisplays;
            hud.layout = c.layout;
        });
        bench.controller->syncWithConfiguration();
        ASSERT_EQ(bench.controller->instances().size(), 1U);
        EXPECT_EQ(bench.panel().movable, c.movable);
        EXPECT_EQ(bench.panel().clickThrough, c.clickThrough);
    }
}

TEST(FloatingHUDWindowController, PanelSizeIsTheScaledFittingSizeAtLeast140By25) {
    using Size = HUDGeometryCalculator::Size;
    struct Case {
        Size fitting;
        double scale;
        Size expected;
    };
    // Each side is the fitting size times the clamped scale, rounded up and raised to at least 140
    // by 25. For example, 301.2 becomes 302, and 200 × 100 at the clamped 1.35 gives 270 × 135.
    const Case cases[] = {
        {{100, 10}, 1, {140, 25}},
        {{266, 301.2}, 1, {266, 302}},
        {{200, 100}, 2, {270, 135}},               // 2 counts as 1.35
        {{200, 100}, 0.5, {150, 75}},              // 0.5 counts as 0.75
        {{200, 100}, std::nan(""), {270, 135}},    // not a number counts as 1.35
        {{std::nan(""), 100}, 1, {140, 100}},      // a broken measurement keeps the minimum
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatingHUDWindowController::panelSize(c.fitting, c.scale), c.expected)
            << c.fitting.width << "x" << c.fitting.height << " at " << c.scale;
    }
    // A scale inside the allowed range passes through unchanged.
    EXPECT_EQ(FloatingHUDWindowController::clampedScale(1.2), 1.2);
}

TEST(FloatingHUDWindowController, OpacityIsClampedAndHoverFadesToAFifthOfIt) {
    // Opacity is clamped into 0.25 to 1. hoverAlpha(0.1) gives 0.055, the same alpha a panel set
    // to 0.1 reaches while hovered below.
    EXPECT_EQ(FloatingHUDWindowController::clampedOpacity(0.1), 0.25);
    EXPECT_EQ(FloatingHUDWindowController::clampedOpacity(1.4), 1);
    EXPECT_EQ(FloatingHUDWindowController::clampedOpacity(0.9), 0.9);
    EXPECT_DOUBLE_EQ(FloatingHUDWindowController::hoverAlpha(0.1), 0.055);
    EXPECT_DOUBLE_EQ(FloatingHUDWindowController::hoverAlpha(0.5), 0.11);
    EXPECT_DOUBLE_EQ(FloatingHUDWindowController::hoverAlpha(0.9), 0.18);

    ControllerBench bench;
    bench.hud([](HUDSettings& hud) { hud.opacity = 0.1; });
    EXPECT_EQ(bench.panel().alpha(), 0.25);

    // Hover fade on: every 0.14 s the pointer decides; within 4 points of the frame it fades.
    bench.hud([](HUDSettings& hud) { hud.autoFadeOnHover = true; });
    EXPECT_TRUE(bench.controller->isHoverTimerRunning());
    const Rect frame = bench.panel().frame();
    // Three points left of and above the frame is inside the 4-point margin, so the next timer
    // tick starts exactly one fade animation.
    bench.pointer = {frame.minX() - 3, frame.maxY() + 3};
    bench.harness.queue->advance(FloatingHUDWindowController::hoverInterval);
    ASSERT_EQ(bench.panel().animations.size(), 1U);
    EXPECT_DOUBLE_EQ(bench.panel().alpha(), 0.055);
    EXPECT_EQ(bench.panel().animations.back().duration, FloatingHUDWindowController::hoverAnimation);
    // No new animation while nothing changes.
    bench.harness.queue->advance(FloatingHUDWindowController::hoverInterval * 3);
    EXPECT_EQ(bench.panel().animations.size(), 1U);
    // Five points out leaves the margin, and the panel returns to the clamped 0.25.
    bench.pointer = {frame.minX() - 5, frame.maxY() + 3};
    bench.harness.queue->advance(FloatingHUDWindowController::hoverInterval);
    EXPECT_DOUBLE_EQ(bench.panel().alpha(), 0.25);

    // Switching it off while hovering restores the clamped opacity at once and stops the timer.
    bench.pointer = {frame.midX(), frame.y + 10};
    bench.harness.queue->advance(FloatingHUDWindowController::hoverInterval);
    EXPECT_DOUBLE_EQ(bench.panel().alpha(), 0.055);
    bench.hud([](HUDSettings& hud) { hud.autoFadeOnHover = false; });
    EXPECT_FALSE(bench.controller->isHoverTimerRunning());
    EXPECT_EQ(bench.panel().alpha(), 0.25);
}

TEST(FloatingHUDWindowController, AFrameIsAppliedOnlyWhenItMovesMoreThanHalfAPoint) {
    ControllerBench bench;
    // The fake panel records every applied frame in frames, and the first sync applies one.
    bench.controller->syncWithConfiguration();
    ASSERT_EQ(bench.panel().frames.size(), 1U);
    const Rect placed = bench.panel().frame();
    // The same measurement places the panel where it is: nothing is applied.
    bench.controller->syncWithConfiguration();
    EXPECT_EQ(bench.panel().frames.size(), 1U);
    // Shifted by 0.4 points: still nothing.
    bench.panel().frameValue.x += 0.4;
    bench.controller->syncWithConfiguration();
    EXPECT_EQ(bench.panel().frames.size(), 1U);
    // By 0.6 points: placed again.
    bench.panel().frameValue.x = placed.x + 0.6;
    bench.controller->syncWithConfiguration();
    EXPECT_EQ(bench.panel().frames.size(), 2U);
    // The re-applied frame is the computed placement, not the drifted one.
    EXPECT_EQ(bench.panel().frame(), placed);
}

TEST(FloatingHUDWindowController, WidthFollowingLayoutsAreReMeasuredEveryThirdTick) {
    ControllerBench bench;
    bench.controller->syncWithConfiguration();
    auto& card = bench.panel();
    const auto framesAfterSync = card.frames.size();
    // The compact card: the same key, no re-measure, whatever its fitting size says.
    card.fitting = {266, 340};
    for (int tick = 0; tick < 6; ++tick) bench.controller->refreshSizeIfNeeded();
    EXPECT_EQ(card.frames.size(), framesAfterSync);
    // A key change (the sparkline row appears with two history points) re-measures once.
    bench.harness.queue->advance(std::chrono::seconds(10));
    ASSERT_GE(bench.viewModel.history().size(), 2U);
    bench.controller->refreshSizeIfNeeded();
    EXPECT_EQ(card.frames.size(), framesAfterSync + 1);
    EXPECT_EQ(card.frame().height, 340);

    // The pill: ticks 3, 6, 9 … re-measure although its key stays the same.
    bench.hud([](HUDSettings& hud) { hud.layout = HUDLayoutMode::horizontalPill; });
    // The panel reference is fetched again after the layout change.
    auto& pill = bench.panel();
    std::vector<std::int64_t> resizedOn;
    for (int tick = 0; tick < 9; ++tick) {
        pill.fitting = {300.0 + tick * 10, 38};
        const auto before = pill.frames.size();
        bench.controller->refreshSizeIfNeeded();
        // The counter is read after each call, so every re-measure lands on a multiple of three,
        // three times in nine ticks. The width grows on every tick, so each re-measure really
        // changes the frame.
        if (pill.frames.size() > before) resizedOn.push_back(bench.controller->refreshTickCounter() % 3);
    }
    EXPECT_EQ(resizedOn, (std::vector<std::int64_t>{0, 0, 0}));
}

TEST(FloatingHUDWindowController, AUserDragIsRecordedInYUpCoordinatesUnlessItIsRefused) {
    ControllerBench bench;
    bench.controller->syncWithConfiguration();
    // A move on a draggable panel stores a free anchor, the dropped origin and the panel's screen
    // name as the preferred screen.
    bench.panel().userMove(300, 120);
    const auto& hud = bench.viewModel.config().hud;
    EXPECT_EQ(hud.anchor, HUDPositionAnchor::free);
    EXPECT_EQ(hud.customOriginX, 300);
    EXPECT_EQ(hud.customOriginY, 120);
    EXPECT_EQ(hud.preferredScreenName, "Built-in Retina Display");
    // The configuration change placed the panel at the stored origin: it stays where it was dropped.
    EXPECT_EQ(bench.panel().frame().x, 300);
    EXPECT_EQ(bench.panel().frame().y, 120);

    struct Refusal {
        const char* name;
        std::function<void(HUDSettings&)> edit;
    };
    // Each setting that makes the panel immovable also makes the controller ignore a move, so the
    // anchor keeps its default.
    const Refusal refusals[] = {
        {"locked", [](HUDSettings& h) { h.isPositionLocked = true; }},
        {"click-through", [](HUDSettings& h) { h.isClickThrough = true; }},
        {"all displays", [](HUDSettings& h) { h.showOnAllDisplays = true; }},
    };
    for (const auto& refusal : refusals) {
        ControllerBench other;
        other.hud(refusal.edit);
        other.panel().userMove(500, 500);
        EXPECT_NE(other.viewModel.config().hud.anchor, HUDPositionAnchor::free) << refusal.name;
    }

    // A hidden panel's move is no drag either.
    ControllerBench hidden;
    hidden.controller->syncWithConfiguration();
    // The visible flag is cleared on the fake directly; the controller still holds the panel but
    // does not take its move as a drag.
    hidden.panel().visible = false;
    hidden.panel().userMove(10, 10);
    EXPECT_EQ(hidden.viewModel.config().hud.anchor, HUDPositionAnchor::topRight);
}

TEST(FloatingHUDWindowController, AnotherApplicationFillingTheScreenHidesTheHUDThere) {
    ControllerBench bench;
    bench.screens->list = {FakeHUDScreens::plain("display-1", "Left", 0, 1512, 982),
                           FakeHUDScreens::plain("display-2", "Right", 1512, 1920, 1080)};
    bench.hud([](HUDSettings& hud) {
        hud.showOnAllDisplays = true;
        hud.hideInFullscreen = true;
    });
    ASSERT_EQ(bench.controller->instances().size(), 2U);
    FakeHUDPanel& left = bench.panel(0);
    FakeHUDPanel& right = bench.panel(1);

    // A player fills a little more than 97 % of the right screen each way.
    bench.windows->frontmost = HUDWindowList::Application{777, std::string("mpv")};
    bench.windows->windows = std::vector<HUDWindowList::Window>{{777, 0, {1512 + 20, 10, 1920 * 0.971, 1080 * 0.971}, false}};
    bench.controller->refreshSizeIfNeeded();
    EXPECT_TRUE(left.isVisible());
    EXPECT_FALSE(right.isVisible());

    // Gone: the HUD is back on the next tick.
    bench.windows->windows = std::vector<HUDWindowList::Window>{};
    bench.controller->refreshSizeIfNeeded();
    EXPECT_TRUE(right.isVisible());

    struct Case {
        const char* name;
        HUDWindowList::Application front;
        HUDWindowList::Window window;
        bool hides;
    };
    // Each row changes one thing from a hiding window. A 96 % width, another process's window, a
    // non-zero window layer, or this application matched by pid or by name all keep the HUD shown.
    // The full-screen flag hides it even for a small window, and so does a window larger than the
    // screen.
    const Case cases[] = {
        {"96 % wide", {777, "mpv"}, {777, 0, {1512, 0, 1920 * 0.96, 1080}, false}, false},
        {"another process's window", {777, "mpv"}, {778, 0, {1512, 0, 1920, 1080}, false}, false},
        {"a dock or desktop layer", {777, "mpv"}, {777, 1, {1512, 0, 1920, 1080}, false}, false},
        {"this application's window", {4000, "VexoKesra"}, {4000, 0, {1512, 0, 1920, 1080}, false}, false},
        {"this application by name", {4100, "VexoKesra"}, {4100, 0, {1512, 0, 1920, 1080}, false}, false},
        {"in the full-screen state", {777, "mpv"}, {777, 0, {1600, 100, 800, 600}, true}, true},
        {"covering all of it", {777, "mpv"}, {777, 0, {1500, -10, 1940, 1100}, false}, true},
    };
    for (const auto& c : cases) {
        bench.windows->frontmost = c.front;
        bench.windows->windows = std::vector<HUDWindowList::Window>{c.window};
        bench.controller->refreshSizeIfNeeded();
        EXPECT_EQ(!right.isVisible(), c.hides) << c.name;
        EXPECT_TRUE(left.isVisible()) << c.name;
    }

    // Without the setting the HUD never hides.
    bench.hud([](HUDSettings& hud) { hud.hideInFullscreen = false; });
    EXPECT_TRUE(bench.panel(1).isVisible());
    // No frontmost application or no window list: visible.
    bench.hud([](HUDSettings& hud) { hud.hideInFullscreen = true; });
    // With no frontmost application the panel stays visible on the next tick.
    bench.windows->frontmost.reset();
    bench.controller->refreshSizeIfNeeded();
    EXPECT_TRUE(bench.panel(1).isVisible());
}

TEST(FloatingHUDWindowController, ANotchedScreenPublishesItsNotchAndTheIslandSitsOverIt) {
    ControllerBench bench;
    // The screen carries a notch height of 32 and two further values used as they stand; from them
    // the view model receives a notch width of 500.
    Screen notched{"display-1", "Built-in Retina Display", {0, 0, 1512, 982}, {0, 0, 1512, 950}, 32, 500.0, 512.0};
    bench.screens->list = {notched};
    bench.fitting = {520, 32};
    // The layout change triggers a sync that publishes the notch size and makes the island panel
    // with the 520 × 32 fitting set just above.
    bench.viewModel.setHUDLayout(HUDLayoutMode::notchIsland);
    EXPECT_EQ(bench.viewModel.hardwareNotchWidth(), 500);
    EXPECT_EQ(bench.viewModel.hardwareNotchHeight(), 32);
    const Rect frame = bench.panel().frame();
    EXPECT_EQ(frame.width, 520);
    // The island is centred on the screen (1512 / 2 = 756) and is 520 points wide, wider than the
    // 500-point notch.
    EXPECT_EQ(frame.midX(), 756);
    EXPECT_EQ(frame.maxY(), 982) << "the island's top edge touches the top of the screen";

    // Without a notch: under the visible frame's top, 4 points down; the published height stays.
    bench.screens->change({FakeHUDScreens::plain("display-1", "Built-in Retina Display", 0, 1512, 982)});
    EXPECT_EQ(bench.viewModel.hardwareNotchWidth(), 0);
    EXPECT_EQ(bench.viewModel.hardwareNotchHeight(), 32);
    EXPECT_EQ(bench.panel().frame().maxY(), 982 - 25 - 4);
}

}  // namespace
}  // namespace vexo
