/*
 * Exercises the App-Aware HUD rule commands of the studio view model: loading the starter rules,
 * adding a rule or updating the one it matches by bundle identifier or name regardless of case,
 * fitting texts to their limits, refusing adds once the list is full, repairing text that is not
 * valid UTF-8, removing and toggling, and listing running applications to pick from. Each test
 * builds a fresh harness, takes the model from make(), and checks the stored configuration, the
 * number of onAppAwareSettingsChanged calls and the toast after each command. Toasts are checked
 * in English and, after setLanguage, in Turkish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Services/KesraConfigStore.hpp"
#include "VexoKesraCoreTests/ConfigurationTestSupport.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// Keeps only each rule's appName, in list order, so one vector literal can check both the content
// and the order of a rule list.
std::vector<std::string> names(const std::vector<AppHUDRule>& rules) {
    std::vector<std::string> result;
    for (const auto& rule : rules) result.push_back(rule.appName);
    return result;
}

TEST(KesraStudioViewModelAppAware, StarterRulesMergeByIdentifierIgnoringCase) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    int callbacks = 0;
    model.onAppAwareSettingsChanged = [&] { ++callbacks; };
    // The identifier is in upper case and the rule is disabled, so the starter Xcode rule can only
    // be matched by identifier ignoring case, and front() must still equal this rule exactly.
    const AppHUDRule mine{UUID::random(), "My Xcode", "COM.APPLE.DT.XCODE", AppHUDRuleAction::hideHUD(), false};
    model.updateConfig([&](KesraAppConfiguration& config) { config.appAwareHUD.rules = {mine}; });
    // Setting the rule fires the callback too; resetting here makes the count start at the load.
    callbacks = 0;

    model.loadRecommendedAppAwareRules();
    const auto& rules = model.config().appAwareHUD.rules;
    // Seven, not eight: the user's rule takes the starter Xcode rule's place at the front, and the
    // six other starters follow in their own order.
    ASSERT_EQ(rules.size(), 7u);
    EXPECT_EQ(rules.front(), mine);
    EXPECT_EQ(names(rules), (std::vector<std::string>{"My Xcode", "Cursor", "Terminal", "Blender", "LM Studio", "Safari",
                                                      "Google Chrome"}));
    EXPECT_TRUE(model.config().appAwareHUD.isEnabled);
    // Once for the rules, once for switching the feature on, once more at the end.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(model.toastMessage(), "Loaded recommended App-Aware HUD rules");

    // Copied because rules refers into the live configuration, which the second load could change.
    const auto before = rules;
    model.setLanguage(VexoLanguage::tr);
    // A second load finds every starter already present and adds nothing, yet it still fires the
    // callback once (3 to 4) and shows its toast in the language now set.
    model.loadRecommendedAppAwareRules();
    EXPECT_EQ(model.config().appAwareHUD.rules, before);
    EXPECT_EQ(callbacks, 4);
    EXPECT_EQ(model.toastMessage(), "Önerilen uygulama bazlı HUD kuralları yüklendi");
}

TEST(KesraStudioViewModelAppAware, AddingUpdatesTheRuleMatchingByIdentifierOrNameIgnoringCase) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    int callbacks = 0;
    model.onAppAwareSettingsChanged = [&] { ++callbacks; };

    // A name that is only whitespace is dropped without a rule, a callback or a toast.
    model.addAppAwareRule(" \n\t", "org.gimp.GIMP", AppHUDRuleAction::hideHUD());
    EXPECT_TRUE(model.config().appAwareHUD.rules.empty());
    EXPECT_EQ(callbacks, 0);

    // The name is trimmed to "Xcode"; with an empty identifier this rule can only be matched by
    // name later.
    model.addAppAwareRule("  Xcode\n", "", AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    model.addAppAwareRule("GIMP", "org.gimp.GIMP", AppHUDRuleAction::hideHUD());
    ASSERT_EQ(model.config().appAwareHUD.rules.size(), 2u);
    const UUID xcode = model.config().appAwareHUD.rules[0].id;
    EXPECT_EQ(model.config().appAwareHUD.rules[0].appName, "Xcode");
    // Adding a rule also switches the feature on.
    EXPECT_TRUE(model.config().appAwareHUD.isEnabled);

    model.toggleAppAwareRule(xcode);
    EXPECT_FALSE(model.config().appAwareHUD.rules[0].isEnabled);
    // "xcode" matches "Xcode" by name ignoring case, so the rule keeps its id and stored name,
    // takes the new action and is enabled again.
    model.addAppAwareRule("xcode", "", AppHUDRuleAction::hideHUD());
    // Matched by identifier ignoring case although the name differs; the first name and identifier
    // are kept and only the action is replaced.
    model.addAppAwareRule("Image Editor", "ORG.GIMP.gimp", AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    const auto& rules = model.config().appAwareHUD.rules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].id, xcode);
    EXPECT_EQ(rules[0].appName, "Xcode");
    EXPECT_EQ(rules[0].action, AppHUDRuleAction::hideHUD());
    EXPECT_TRUE(rules[0].isEnabled);
    EXPECT_EQ(rules[1].appName, "GIMP");
    EXPECT_EQ(rules[1].bundleIdentifier, "org.gimp.GIMP");
    EXPECT_EQ(rules[1].action, AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    // Adds and updates show no toast.
    EXPECT_EQ(model.toastMessage(), std::nullopt);
}

TEST(KesraStudioViewModelAppAware, AddedRulesKeepTheirTextsWithinLimitsAndTheListStopsAtItsMost) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    const std::string longName = testing::olderBuildsLongestName();
    const std::string longIdentifier = testing::repeatedText("ab.", 300);
    // The identifier is 900 characters, well over its limit.
    model.addAppAwareRule(longName, longIdentifier, AppHUDRuleAction::hideHUD());
    ASSERT_EQ(model.config().appAwareHUD.rules.size(), 1u);
    const AppHUDRule first = model.config().appAwareHUD.rules[0];
    // The name is cut by appNameLimit, the identifier to its first 255 bytes.
    EXPECT_EQ(first.appName, AppHUDRule::appNameLimit.fitted(longName));
    EXPECT_EQ(first.bundleIdentifier, longIdentifier.substr(0, 255));
    // The same long name again, with no identifier, finds the rule it made.
    model.addAppAwareRule(longName, "", AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    ASSERT_EQ(model.config().appAwareHUD.rules.size(), 1u);
    EXPECT_EQ(model.config().appAwareHUD.rules[0].action, AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));

    // Fills the list up to maxRules with distinct names; App i lands at index i, after the
    // long-name rule at index 0.
    for (std::size_t i = 1; i < AppAwareHUDSettings::maxRules; ++i) {
        model.addAppAwareRule("App " + std::to_string(i), "", AppHUDRuleAction::hideHUD());
    }
    ASSERT_EQ(model.config().appAwareHUD.rules.size(), AppAwareHUDSettings::maxRules);
    int callbacks = 0;
    // Installed only now so that the count covers the refused add alone.
    model.onAppAwareSettingsChanged = [&] { ++callbacks; };
    const auto full = model.config();
    model.addAppAwareRule("One Too Many", "org.example.many", AppHUDRuleAction::hideHUD());
    // A refused add leaves the whole configuration unchanged, fires no callback and shows an error
    // toast.
    EXPECT_EQ(model.config(), full);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.toastMessage(), "At most 100 app rules can be kept; remove one to add another.");
    model.setLanguage(VexoLanguage::tr);
    model.addAppAwareRule("One Too Many", "", AppHUDRuleAction::hideHUD());
    EXPECT_EQ(model.toastMessage(), "En fazla 100 uygulama kuralı tutulabilir; yenisini eklemek için birini silin.");

    // A rule already kept still takes a new action; the starter rules find no room, and loading
    // them is refused as an add is, in the interface's language.
    model.addAppAwareRule("app 7", "", AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    // Index 7 holds "App 7", matched by name ignoring case even on a full list, since an update
    // adds no rule.
    EXPECT_EQ(model.config().appAwareHUD.rules[7].action, AppHUDRuleAction::applyPreset(HUDPreset::developerPro));
    const auto fullWithAction = model.config();
    callbacks = 0;
    // With no room left, loading the starters is refused in each language, with no change and no
    // callback.
    for (const auto& [language, refusal] :
         {std::pair{VexoLanguage::en, "At most 100 app rules can be kept; remove one to add another."},
          std::pair{VexoLanguage::tr, "En fazla 100 uygulama kuralı tutulabilir; yenisini eklemek için birini silin."}}) {
        model.setLanguage(language);
        model.loadRecommendedAppAwareRules();
        EXPECT_EQ(model.config(), fullWithAction);
        EXPECT_EQ(callbacks, 0);
        EXPECT_TRUE(model.toastIsError());
        EXPECT_EQ(model.toastMessage(), refusal);
    }
}

TEST(KesraStudioViewModelAppAware, NamesThatAreNotUTF8AreKeptAsValidTextAndSavedWithTheChangesAfter) {
    // What a desktop hands over without decoding it: a class in ISO 8859-1 bytes, and one of 300
    // four-byte characters read up to 1,024 bytes, which cuts the last character read in half.
    std::string cutWide;
    // 254 whole four-byte sequences, 1,016 bytes, then only three bytes of one more.
    for (int i = 0; i < 254; ++i) cutWide += "\xF0\x9F\x98\x80";
    cutWide += "\xF0\x9F\x98";
    test::ViewModelHarness harness;
    auto& model = harness.make();
    harness.runningApplications->applications = {
        {.name = "Caf\xE9 Cr\xE8me", .identifier = "Caf\xE9"},
        {.name = cutWide, .identifier = cutWide},
    };
    // Both applications come back with their bytes as given.
    const auto picked = model.runningUserApplications();
    ASSERT_EQ(picked.size(), 2u);
    for (const auto& application : picked) {
        model.addAppAwareRule(application.name, application.bundleID, AppHUDRuleAction::hideHUD());
    }
    // Advancing lets the pending work run, including the save read back below; no toast means
    // nothing failed.
    harness.queue->advance(1s);
    EXPECT_FALSE(model.toastMessage());

    std::string wide;
    for (int i = 0; i < 254; ++i) wide += "\xF0\x9F\x98\x80";
    // Each bad byte or cut sequence becomes U+FFFD; the long name is then fitted to its limit,
    // while the identifier keeps all 254 sequences and the one replacement.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Caf\uFFFD Cr\uFFFDme", "Caf\uFFFD"},
        {AppHUDRule::appNameLimit.fitted(wide), wide + "\uFFFD"},
    };
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& rule : model.config().appAwareHUD.rules) kept.emplace_back(rule.appName, rule.bundleIdentifier);
    // Sorted so the comparison does not depend on where each rule sits.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, expected);
    // The file must load as usable and equal the model's configuration, repaired texts included.
    const auto saved = KesraConfigStore(harness.configFile()).loadChecked();
    ASSERT_TRUE(saved.isUsable);
    EXPECT_EQ(saved.configuration, model.config());

    // A later switch is saved too, and adding the application again finds its rule.
    model.updateConfig([](KesraAppConfiguration& config) { config.hud.isEnabled = !config.hud.isEnabled; });
    // The same raw bytes are repaired the same way and match the stored rule, so the count stays
    // at 2.
    model.addAppAwareRule(picked[0].name, picked[0].bundleID, AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    harness.queue->advance(1s);
    EXPECT_EQ(model.config().appAwareHUD.rules.size(), 2u);
    EXPECT_EQ(KesraConfigStore(harness.configFile()).load(), model.config());
    EXPECT_FALSE(model.toastMessage());
}

TEST(KesraStudioViewModelAppAware, RemovingAndTogglingUnknownRules) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    model.loadRecommendedAppAwareRules();
    int callbacks = 0;
    model.onAppAwareSettingsChanged = [&] { ++callbacks; };
    const auto before = model.config().appAwareHUD.rules;

    const UUID unknown = UUID::random();
    // An unknown id removes nothing but still fires the callback once.
    model.removeAppAwareRule(unknown);
    EXPECT_EQ(model.config().appAwareHUD.rules, before);
    EXPECT_EQ(callbacks, 1);
    // Toggling an unknown id fires no callback.
    model.toggleAppAwareRule(unknown);
    EXPECT_EQ(callbacks, 1);

    // Removes the starter at index 2, Terminal; the count goes from 1 to 3.
    model.removeAppAwareRule(before[2].id);
    EXPECT_EQ(names(model.config().appAwareHUD.rules),
              (std::vector<std::string>{"Xcode", "Cursor", "Blender", "LM Studio", "Safari", "Google Chrome"}));
    EXPECT_EQ(callbacks, 3);
}

TEST(KesraStudioViewModelAppAware, RunningApplicationsLeaveOutThisOneAgentsAndNamelessOnes) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    // Covers this application by its own identifier, an empty name, an application that is not
    // regular, a missing identifier and names equal ignoring case.
    harness.runningApplications->applications = {
        {.name = "zed", .identifier = "dev.zed.Zed"},
        {.name = "VexoKesra", .identifier = KesraStudioViewModel::defaultApplicationIdentifier},
        {.name = "Firefox", .identifier = "firefox"},
        {.name = "", .identifier = "nameless"},
        {.name = "notification-daemon", .identifier = "agent", .isRegular = false},
        {.name = "Zed", .identifier = std::nullopt},
        {.name = "abacus", .identifier = "abacus"},
        {.name = "ZED", .identifier = "third.zed"},
    };
    // Sorted by name ignoring case; the three spellings of "zed" keep their given order, and a
    // missing identifier becomes an empty string.
    const std::vector<KesraStudioViewModel::RunningApplication> expected{
        {"abacus", "abacus"}, {"Firefox", "firefox"}, {"zed", "dev.zed.Zed"}, {"Zed", ""}, {"ZED", "third.zed"}};
    EXPECT_EQ(model.runningUserApplications(), expected);
}

}  // namespace
}  // namespace vexo
