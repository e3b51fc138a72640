// The delegate's road to the two HUD controllers: launch, ticks, settings, hot keys and quit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VexoKesraApp/HUD/AppAwareHUDController.hpp"
#include "VexoKesraApp/HUD/FakeFrontmostApplicationSource.hpp"
#include "VexoKesraApp/HUD/FakeHUDPanel.hpp"
#include "VexoKesraApp/HUD/FakeHUDScreens.hpp"
#include "VexoKesraApp/HUD/FakeHUDWindowList.hpp"
#include "VexoKesraApp/HUD/FloatingHUDWindowController.hpp"
#include "VexoKesraApp/Shell/VexoKesraAppDelegate.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/System/FakeHotKeyService.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// A delegate whose HUD controllers run over fake screens, panels and frontmost application.
struct DelegateWithHUD {
    // The screen list is filled before the delegate is built, and the floating controller gets
    // this same shared FakeHUDScreens object, so it sees one plain built-in display.
    DelegateWithHUD() {
        screens->list = {FakeHUDScreens::plain("display-1", "Built-in", 0, 1512, 982)};
        delegate = std::make_unique<VexoKesraAppDelegate>(VexoKesraAppDelegate::Environment{
            .mainQueue = harness.queue,
            .makeViewModel =
                [this] {
                    // The harness builds the view model, and it is moved out to the delegate,
                    // which owns it from then on. The delegate reaches it later through
                    // viewModel().
                    harness.make();
                    return std::move(harness.viewModel);
                },
            .hotKeyService = hotKeys,
            .commandBus = &harness.commandBus,
            .now = [this] { return harness.now(); },
            .makeHUDController =
                [this](KesraStudioViewModel& viewModel) {
                    FloatingHUDWindowController::Environment environment;
                    environment.mainQueue = harness.queue;
                    environment.screens = screens;
                    environment.windowList = std::make_shared<FakeHUDWindowList>();
                    // Each panel the controller asks for is recorded as a raw pointer before
                    // ownership passes to the controller. The pointers in `panels` stay usable
                    // only while the controller still holds those panels.
                    environment.makePanel = [this] {
                        auto panel = std::make_unique<FakeHUDPanel>();
                        panels.push_back(panel.get());
                        return panel;
                    };
                    environment.ownApplicationIdentifier = "VexoKesra";
                    return std::make_unique<FloatingHUDWindowController>(viewModel, std::move(environment));
                },
            .makeAppAwareController =
                [this](KesraStudioViewModel& viewModel) {
                    // The app-aware controller reads the shared fake frontmost source, so a test
                    // picks the application it sees by setting `frontmost->frontmost`.
                    return std::make_unique<AppAwareHUDController>(viewModel, frontmost, harness.queue, "VexoKesra", 4000);
                },
        });
    }

    KesraStudioViewModel& viewModel() { return delegate->viewModel(); }
    // Dereferences the delegate's controller without a check, so it is called only after the
    // delegate has made its HUD controller.
    FloatingHUDWindowController& hud() { return *delegate->hudController(); }
    // Presses the code with the 0x900 modifier mask through the fake service, then drains the
    // queue so the delegate's queued handling has run before the test looks. It returns the fake's
    // answer to the press.
    bool pressHotKey(std::uint32_t code) {
        const bool delivered = hotKeys->press(code, 0x900);
        harness.queue->drain();
        return delivered;
    }

    test::ViewModelHarness harness;
    std::shared_ptr<platform::FakeHotKeyService> hotKeys = std::make_shared<platform::FakeHotKeyService>();
    std::shared_ptr<FakeHUDScreens> screens = std::make_shared<FakeHUDScreens>();
    std::shared_ptr<FakeFrontmostApplicationSource> frontmost = std::make_shared<FakeFrontmostApplicationSource>();
    std::vector<FakeHUDPanel*> panels;
    std::unique_ptr<VexoKesraAppDelegate> delegate;
};

TEST(VexoKesraAppDelegateHUD, LaunchShowsTheHUDAndTicksAndSettingsReachIt) {
    DelegateWithHUD scene;
    scene.delegate->applicationDidFinishLaunching();
    // Launching creates exactly one HUD instance for the single fake display, shows its panel and
    // starts watching the frontmost application.
    ASSERT_EQ(scene.hud().instances().size(), 1U);
    EXPECT_TRUE(scene.panels.at(0)->isVisible());
    EXPECT_TRUE(scene.frontmost->isObserved());

    // Every applied sample is a tick of the HUD.
    const auto ticks = scene.hud().refreshTickCounter();
    // Ten seconds on the fake clock let the view model's refresh samples run. Only growth of the
    // counter is checked, not a particular count.
    scene.harness.queue->advance(10s);
    EXPECT_GT(scene.hud().refreshTickCounter(), ticks);

    // A settings change re-syncs the panels: Control+Alt+H hides and shows the HUD.
    ASSERT_TRUE(scene.pressHotKey(VexoKesraAppDelegate::hudHotkeyCode));
    // The first press of the toggle switches the HUD off, which leaves no instances. The second
    // press brings back exactly one.
    EXPECT_TRUE(scene.hud().instances().empty());
    ASSERT_TRUE(scene.pressHotKey(VexoKesraAppDelegate::hudHotkeyCode));
    ASSERT_EQ(scene.hud().instances().size(), 1U);
    // Control+Alt+L: click-through.
    ASSERT_TRUE(scene.pressHotKey(VexoKesraAppDelegate::clickThroughHotkeyCode));
    // An instance holds its panel by base type, so it is cast to the fake to read the
    // click-through flag.
    EXPECT_TRUE(static_cast<FakeHUDPanel&>(*scene.hud().instances().at(0).panel).clickThrough);
}

TEST(VexoKesraAppDelegateHUD, RuleChangesAreEvaluatedAndQuittingRestoresTheUsersHUD) {
    DelegateWithHUD scene;
    scene.delegate->applicationDidFinishLaunching();
    auto& viewModel = scene.viewModel();
    // The frontmost application is set before the rule is added, so the immediate re-evaluation
    // already matches "mpv".
    scene.frontmost->frontmost = FrontmostApplicationSource::Application{"mpv", "mpv", 77};
    // Adding a rule switches the feature on and re-evaluates the frontmost application at once.
    viewModel.addAppAwareRule("mpv", "mpv", AppHUDRuleAction::hideHUD());
    // The rule's hideHUD action is applied through the config, turning `hud.isEnabled` off, and
    // the controller follows by removing every instance.
    EXPECT_FALSE(viewModel.config().hud.isEnabled);
    EXPECT_TRUE(scene.hud().instances().empty());

    // Termination puts back the HUD setting the rule overrode, stops observing the frontmost
    // application, and leaves no panels.
    scene.delegate->applicationWillTerminate();
    EXPECT_TRUE(viewModel.config().hud.isEnabled) << "the user's own HUD settings are back";
    EXPECT_FALSE(scene.frontmost->isObserved());
    EXPECT_TRUE(scene.hud().instances().empty()) << "the panels are hidden at quit";
}

}  // namespace
}  // namespace vexo
