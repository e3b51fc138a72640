/*
 * Tests AppAwareHUDController, which watches a frontmost-application source and, when an enabled
 * rule matches the active application, applies that rule's action to the HUD settings on top of a
 * saved baseline. AppAwareBench turns the feature on, sets the user's HUD opacity to 0.77 as a
 * marker, counts config updates and builds the controller with this application's own identifier
 * "VexoKesra" and process id 4000. Activations are evaluated on a later turn of the harness queue,
 * so activate drains it. The tests cover matching order and case, returning to the baseline,
 * keeping rule changes out of the settings file, ignoring this application's own windows, and
 * starting and stopping observation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/HUD/AppAwareHUDController.hpp"
#include "VexoKesraApp/HUD/FakeFrontmostApplicationSource.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using Application = FrontmostApplicationSource::Application;

/// An app-aware controller over a harness view model and a scripted frontmost application; it
/// counts the view model's transient applies.
struct AppAwareBench {
    // viewModel is initialised from harness.make(); this works only because harness is declared
    // before viewModel and so is built first.
    AppAwareBench() : viewModel(harness.make()) {
        viewModel.updateConfig([](KesraAppConfiguration& config) {
            config.hud.opacity = 0.77;  // the user's own setting, to recognise the baseline
            config.appAwareHUD.isEnabled = true;
        });
        // The counter is attached after the setup update, so only later config changes are
        // counted.
        viewModel.onConfigUpdated = [this](const KesraAppConfiguration&) { ++configChanges; };
        // The controller is built last, once the source and the queue exist; the identifier and
        // pid passed here are what it treats as its own application.
        controller = std::make_unique<AppAwareHUDController>(viewModel, source, harness.queue, "VexoKesra", 4000);
    }
    // The counter is reset after the rules are written, so tests count only the changes that rule
    // evaluation causes.
    void rules(std::vector<AppHUDRule> list) {
        viewModel.updateConfig([&](KesraAppConfiguration& config) { config.appAwareHUD.rules = std::move(list); });
        configChanges = 0;
    }
    /// Brings an application to the front; the evaluation runs on the next turn of the queue.
    void activate(std::string identifier, std::string name, std::optional<std::int32_t> pid = 1234) {
        source->activate(Application{std::move(name), std::move(identifier), pid});
        harness.queue->drain();
    }
    const HUDSettings& hud() const { return viewModel.config().hud; }

    test::ViewModelHarness harness;
    KesraStudioViewModel& viewModel;
    std::shared_ptr<FakeFrontmostApplicationSource> source = std::make_shared<FakeFrontmostApplicationSource>();
    std::unique_ptr<AppAwareHUDController> controller;
    int configChanges = 0;
};

// Each case uses a fresh bench with the same five rules in the same order. editor comes before
// shadowed, which both match the name "code", and the disabled Gimp rule sits before the GIMP
// rule, so the order decides the "first wins" and "disabled skipped" cases. An empty identifier or
// name never matches an empty rule field.
TEST(AppAwareHUDController, TheFirstEnabledRuleMatchesByIdentifierThenNameIgnoringCase) {
    const auto editor = test::appHUDRule("Code", "code", AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    const auto renderer = test::appHUDRule("Blender", "", AppHUDRuleAction::applyPreset(HUDPreset::gpuRenderWatch));
    const auto disabled = test::appHUDRule("", "Gimp", AppHUDRuleAction::hideHUD(), false);
    const auto gimpByName = test::appHUDRule("GIMP", "", AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    const auto shadowed = test::appHUDRule("Code", "", AppHUDRuleAction::hideHUD());

    struct Case {
        const char* name;
        std::string identifier;
        std::string appName;
        std::optional<UUID> expected;
    };
    const Case cases[] = {
        {"identifier", "code", "Visual Studio Code", editor.id},
        {"identifier in other case", "CODE", "", editor.id},
        {"name only rule", "org.blender", "blender", renderer.id},
        {"empty identifier matches by name", "", "Blender", renderer.id},
        {"disabled rule skipped", "gimp", "GIMP", gimpByName.id},
        {"empty rule name never matches an empty name", "", "", std::nullopt},
        {"first in list order wins", "", "code", editor.id},
        {"no rule", "firefox", "Firefox", std::nullopt},
    };
    for (const auto& c : cases) {
        AppAwareBench bench;
        bench.rules({editor, renderer, disabled, gimpByName, shadowed});
        bench.controller->startObserving();
        bench.activate(c.identifier, c.appName);
        EXPECT_EQ(bench.controller->activeRuleID(), c.expected) << c.name;
        // A match is also published on the view model as the active rule.
        if (c.expected) {
            ASSERT_TRUE(bench.viewModel.activeAppAwareRule()) << c.name;
            EXPECT_EQ(bench.viewModel.activeAppAwareRule()->id, *c.expected) << c.name;
        }
    }
}

TEST(AppAwareHUDController, RulesApplyOnTheSameBaselineAndItComesBackUnsaved) {
    AppAwareBench bench;
    const auto editor = test::appHUDRule("Code", "code", AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    const auto renderer = test::appHUDRule("Blender", "", AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    bench.rules({editor, renderer});
    bench.controller->startObserving();
    // Advancing twice the save delay writes the user's settings to disk before any rule applies,
    // so that state is the baseline.
    bench.harness.queue->advance(KesraStudioViewModel::configSaveDelay * 2);  // the user's settings are saved
    const HUDSettings baseline = bench.hud();

    bench.activate("code", "Code");
    // apply builds the expected HUD from the preset and the baseline; the second rule must give
    // apply(ghostMinimal, baseline), not a result stacked on the first preset.
    EXPECT_EQ(bench.hud(), apply(HUDPreset::developerPro, baseline));
    bench.activate("org.blender", "Blender");
    EXPECT_EQ(bench.hud(), apply(HUDPreset::ghostMinimal, baseline)) << "the second rule starts from the same baseline";
    EXPECT_EQ(bench.controller->savedBaselineHUD(), baseline);
    // An activation that matches no rule restores the baseline and clears both the saved baseline
    // and the published rule.
    bench.activate("firefox", "Firefox");
    EXPECT_EQ(bench.hud(), baseline);
    EXPECT_FALSE(bench.viewModel.activeAppAwareRule());
    EXPECT_FALSE(bench.controller->savedBaselineHUD());

    // None of it reached the settings file.
    bench.harness.queue->advance(KesraStudioViewModel::configSaveDelay * 2);
    // After another save delay, the file still holds opacity 0.77 and the baseline layout, so rule
    // changes stay transient.
    const auto stored = KesraConfigStore(bench.harness.configFile()).load();
    EXPECT_EQ(stored.hud.opacity, 0.77);
    EXPECT_EQ(stored.hud.layout, baseline.layout);
}

TEST(AppAwareHUDController, OwnApplicationAndRepeatedActivationsChangeNothing) {
    AppAwareBench bench;
    const auto hider = test::appHUDRule("mpv", "mpv", AppHUDRuleAction::hideHUD());
    bench.rules({hider});
    bench.controller->startObserving();
    bench.activate("mpv", "mpv");
    EXPECT_FALSE(bench.hud().isEnabled);
    // The hide rule turns the HUD off once; activating the same application again must not change
    // the config.
    const int changes = bench.configChanges;
    bench.activate("mpv", "mpv");
    EXPECT_EQ(bench.configChanges, changes) << "the same rule is applied once";
    // This application's own windows, by identifier or by process, keep the rule applied.
    bench.activate("VexoKesra", "VexoKesra");
    // An empty identifier and name with pid 4000 counts as this application, just as the
    // "VexoKesra" identifier does.
    bench.activate("", "", 4000);
    EXPECT_EQ(bench.controller->activeRuleID(), hider.id);
    EXPECT_EQ(bench.configChanges, changes);
    // Another application brings the HUD back, every other setting as before.
    bench.activate("xterm", "XTerm");
    EXPECT_TRUE(bench.hud().isEnabled);
    EXPECT_EQ(bench.hud().opacity, 0.77);
}

TEST(AppAwareHUDController, TheBaselineReturnsWhenNoRuleMatchesTheFeatureGoesOffOrObservationStops) {
    const auto hider = test::appHUDRule("mpv", "mpv", AppHUDRuleAction::hideHUD());

    // No rule matches: an activation of another application (or of no application at all).
    {
        AppAwareBench bench;
        bench.rules({hider});
        bench.controller->startObserving();
        bench.activate("mpv", "mpv");
        // No application at all (empty fields and no pid) matches nothing and brings the baseline
        // back.
        bench.activate("", "", std::nullopt);
        EXPECT_TRUE(bench.hud().isEnabled);
        EXPECT_FALSE(bench.controller->activeRuleID());
    }
    // The feature switched off, through the view model's callback and a re-evaluation.
    {
        AppAwareBench bench;
        bench.rules({hider});
        // Without startObserving, reevaluateNow reads source->frontmost and applies the result at
        // once; hooking it to onAppAwareSettingsChanged makes switching the feature off
        // re-evaluate.
        bench.viewModel.onAppAwareSettingsChanged = [&] { bench.controller->reevaluateNow(); };
        bench.source->frontmost = Application{"mpv", "mpv", 77};
        bench.controller->reevaluateNow();
        EXPECT_FALSE(bench.hud().isEnabled);
        // Switching the feature off restores the HUD inside updateConfig, with no queue drain
        // needed.
        bench.viewModel.updateConfig([](KesraAppConfiguration& config) { config.appAwareHUD.isEnabled = false; });
        EXPECT_TRUE(bench.hud().isEnabled);
        EXPECT_FALSE(bench.viewModel.activeAppAwareRule());
        // Switched off with no rule applied: only the published rule is cleared.
        bench.viewModel.setActiveAppAwareRule(hider);
        bench.controller->reevaluateNow();
        EXPECT_FALSE(bench.viewModel.activeAppAwareRule());
    }
    // Quitting: observation stops and the user's HUD comes back.
    {
        AppAwareBench bench;
        bench.rules({hider});
        bench.controller->startObserving();
        bench.activate("mpv", "mpv");
        // stopObserving detaches from the source, restores the HUD and clears the active rule.
        bench.controller->stopObserving();
        EXPECT_TRUE(bench.hud().isEnabled);
        EXPECT_FALSE(bench.source->isObserved());
        EXPECT_FALSE(bench.controller->activeRuleID());
    }
}

TEST(AppAwareHUDController, ObservationStartsOnceAndEvaluatesOnlyActivations) {
    AppAwareBench bench;
    const auto hider = test::appHUDRule("mpv", "mpv", AppHUDRuleAction::hideHUD());
    bench.rules({hider});
    bench.source->frontmost = Application{"mpv", "mpv", 77};
    bench.controller->startObserving();
    // The second start must not subscribe again, so the source counts one start.
    bench.controller->startObserving();
    EXPECT_EQ(bench.source->starts, 1);
    bench.harness.queue->drain();
    // Even after a drain, the application that was frontmost when observation started is never
    // evaluated.
    EXPECT_TRUE(bench.hud().isEnabled) << "the application frontmost at start is not evaluated";

    // An activation is evaluated on a later turn, not inside the notification.
    bench.source->activate(Application{"mpv", "mpv", 77});
    EXPECT_TRUE(bench.hud().isEnabled);
    bench.harness.queue->drain();
    EXPECT_FALSE(bench.hud().isEnabled);

    // Re-evaluating while the same rule still matches first changes nothing.
    const int changes = bench.configChanges;
    bench.controller->reevaluateNow();
    EXPECT_EQ(bench.configChanges, changes);
    // No frontmost application: no change.
    bench.source->frontmost.reset();
    bench.controller->reevaluateNow();
    EXPECT_EQ(bench.controller->activeRuleID(), hider.id);
}

}  // namespace
}  // namespace vexo
