/*
 * Checks the JSON form of the two keyed action types, AppHUDRuleAction and AutomationActionKind.
 * Each value is an object with exactly one case key, and any payload sits under "_0". The tests
 * pin the exact error text for a wrong count of case keys and require a failure for any malformed
 * payload. They also cover equality, the English and Turkish titles, the starter rule lists of
 * both settings types, and round trips of whole settings in which every rule key is required.
 * decodeError turns a decode into a string so that failures and successes can be compared in the
 * same way.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKesraCore/Models/AutomationSettings.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// This is the message a JSONDecodingError must carry, compared character for character, when the
// object does not hold exactly one recognised case key.
constexpr const char* kKeyCountError = "Invalid number of keys found, expected one.";

// Returns the JSONDecodingError message, or the marker "(decoded)" when decoding succeeds. Any
// other exception type is not caught and so fails the test.
std::string decodeError(const auto& decode, const char* text) {
    try {
        decode(Json::parse(text));
    } catch (const JSONDecodingError& error) {
        return error.what();
    }
    return "(decoded)";
}

TEST(KeyedActions, WriteTheKeyedFormAndReadItBack) {
    // A case without a payload encodes as an empty object, and a case with one value puts it under
    // "_0".
    const std::vector<std::pair<AppHUDRuleAction, const char*>> hud = {
        {AppHUDRuleAction::applyPreset(HUDPreset::gpuRenderWatch), R"({"applyPreset":{"_0":"gpuRenderWatch"}})"},
        {AppHUDRuleAction::hideHUD(), R"({"hideHUD":{}})"},
    };
    for (const auto& [action, text] : hud) {
        // dump() without indentation yields compact text, so the comparison also fixes key order,
        // spacing and the escaping of quotes in the payload.
        EXPECT_EQ(toJSON(action).dump(), text);
        EXPECT_EQ(fromJSON<AppHUDRuleAction>(Json::parse(text)), action) << text;
    }
    const std::vector<std::pair<AutomationActionKind, const char*>> automation = {
        {AutomationActionKind::setFanMode(FanControlMode::auto_), R"({"setFanMode":{"_0":"auto"}})"},
        {AutomationActionKind::enableEcoMode(), R"({"enableEcoMode":{}})"},
        {AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal), R"({"applyHUDPreset":{"_0":"ghostMinimal"}})"},
        {AutomationActionKind::notifyOnly(), R"({"notifyOnly":{}})"},
        {AutomationActionKind::runShortcut("Focus \"Deep\""), R"({"runShortcut":{"_0":"Focus \"Deep\""}})"},
    };
    for (const auto& [action, text] : automation) {
        EXPECT_EQ(toJSON(action).dump(), text);
        EXPECT_EQ(fromJSON<AutomationActionKind>(Json::parse(text)), action) << text;
    }
}

TEST(KeyedActions, CountOnlyCaseKeysAndFailWithTheExactText) {
    const auto hud = [](const Json& j) { return fromJSON<AppHUDRuleAction>(j); };
    const auto automation = [](const Json& j) { return fromJSON<AutomationActionKind>(j); };
    // Only case names are counted. An empty object or two case names fail, as does an unknown key
    // alone, which counts as zero cases. Case names are matched case-sensitively, so "NotifyOnly"
    // counts as unknown.
    for (const char* text : {"{}", R"({"applyPreset": {"_0": "developerPro"}, "hideHUD": {}})", R"({"note": 1})"}) {
        EXPECT_EQ(decodeError(hud, text), kKeyCountError) << text;
    }
    for (const char* text : {"{}", R"({"notifyOnly": {}, "enableEcoMode": {}})", R"({"NotifyOnly": {}})"}) {
        EXPECT_EQ(decodeError(automation, text), kKeyCountError) << text;
    }
    // Unknown keys beside one case key, and extra keys inside the case object, are ignored.
    EXPECT_EQ(fromJSON<AppHUDRuleAction>(Json::parse(R"({"hideHUD": {}, "note": 1})")), AppHUDRuleAction::hideHUD());
    EXPECT_EQ(fromJSON<AutomationActionKind>(Json::parse(R"({"notifyOnly": {"x": 1}, "other": {}})")),
              AutomationActionKind::notifyOnly());
    EXPECT_EQ(fromJSON<AutomationActionKind>(Json::parse(R"({"setFanMode": {"_0": "quiet", "_1": 2}})")),
              AutomationActionKind::setFanMode(FanControlMode::quiet));

    // None of these decode. Some lack "_0", some have a case value that is not an object, some
    // have a preset with the wrong case, and some carry a null or wrongly typed payload. A
    // top-level array or string fails too. Only the failure is checked here, not its message,
    // since the error differs by case.
    for (const char* text : {R"({"runShortcut": {}})", R"({"notifyOnly": true})", R"({"hideHUD": []})",
                             R"({"applyPreset": {}})", R"({"applyPreset": {"_0": "DeveloperPro"}})",
                             R"({"setFanMode": {"_0": null}})", R"({"runShortcut": {"_0": 5}})", "[]", "\"hideHUD\""}) {
        const std::string hudError = decodeError(hud, text);
        const std::string automationError = decodeError(automation, text);
        EXPECT_NE(hudError, "(decoded)") << text;
        EXPECT_NE(automationError, "(decoded)") << text;
    }
}

TEST(KeyedActions, EqualityAndTitles) {
    // Shortcut payloads compare case-sensitively, and cases with different tags are unequal even
    // when neither has a payload.
    EXPECT_NE(AutomationActionKind::runShortcut("Focus"), AutomationActionKind::runShortcut("focus"));
    EXPECT_NE(AutomationActionKind::enableEcoMode(), AutomationActionKind::notifyOnly());
    EXPECT_EQ(AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal),
              AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal));
    EXPECT_NE(AppHUDRuleAction::applyPreset(HUDPreset::ghostMinimal), AppHUDRuleAction::hideHUD());

    // title(false) gives the English wording and title(true) the Turkish wording. Fan modes and
    // presets map to fixed display names.
    EXPECT_EQ(AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal).title(false), "HUD \u2192 Ghost Pill");
    EXPECT_EQ(AutomationActionKind::setFanMode(FanControlMode::turbo).title(false), "Fan \u2192 Turbo Cool (85%)");
    EXPECT_EQ(AutomationActionKind::setFanMode(FanControlMode::auto_).title(true), "Fan \u2192 macOS Otomatik");
    // A shortcut name is embedded as given, with its surrounding spaces kept. An empty name leaves
    // only the prefix and its trailing space.
    EXPECT_EQ(AutomationActionKind::runShortcut(" Büro ").title(true), "Kestirme:  Büro ");
    EXPECT_EQ(AutomationActionKind::runShortcut("").title(true), "Kestirme: ");
    EXPECT_EQ(AutomationActionKind::enableEcoMode().title(false), "Eco Mode (Hide Charts + 3s)");
    EXPECT_EQ(AutomationActionKind::notifyOnly().title(true), "Bildirim & Uyarı Kaydet");
    EXPECT_EQ(AppHUDRuleAction::applyPreset(HUDPreset::macBookNotchWings).title(true), "Çentik Kanatları");
    EXPECT_EQ(AppHUDRuleAction::hideHUD().title(true), "HUD'ı Gizle");
    EXPECT_EQ(AppHUDRuleAction::hideHUD().title(false), "Hide HUD");
}

TEST(StarterRules, StableNamesWithFreshIdentifiers) {
    // Each call builds the list afresh. Names, bundle identifiers and actions repeat between
    // calls, but the ids are new, so two lists compare unequal.
    const auto first = AppAwareHUDSettings::recommendedStarterRules();
    const auto second = AppAwareHUDSettings::recommendedStarterRules();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_NE(first, second);
    std::set<UUID> ids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].isEnabled);
        EXPECT_EQ(first[i].appName, second[i].appName);
        EXPECT_EQ(first[i].bundleIdentifier, second[i].bundleIdentifier);
        EXPECT_EQ(first[i].action, second[i].action);
        ids.insert(first[i].id);
    }
    // Seven distinct ids show that ids are also unique within one list.
    EXPECT_EQ(ids.size(), 7u);
    EXPECT_EQ(first[0].bundleIdentifier, "com.apple.dt.Xcode");
    // Rules 0 and 2 share an action, and the checks on rules 4 and 6 pin the presets at those
    // positions.
    EXPECT_EQ(first[2].action, first[0].action);
    EXPECT_EQ(first[4].action, AppHUDRuleAction::applyPreset(HUDPreset::gpuRenderWatch));
    EXPECT_EQ(first[6].action, AppHUDRuleAction::applyPreset(HUDPreset::minimalistTopBar));

    const auto rules = AutomationSettings::recommendedStarterRules();
    const auto again = AutomationSettings::recommendedStarterRules();
    // The automation starter list has three rules. Its names and settings are fixed, while ids
    // change from call to call, as the loop below confirms.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_NE(rules, again);
    EXPECT_EQ(rules[0].name, "Thermal Turbo Alert (>92°C)");
    EXPECT_EQ(rules[0].action, AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch));
    EXPECT_EQ(rules[0].cooldownSeconds, 180);
    EXPECT_EQ(rules[1].trigger, AutomationTriggerKind::lowBattery);
    EXPECT_EQ(rules[1].sustainedSeconds, 10);
    EXPECT_EQ(rules[2].trigger, AutomationTriggerKind::sleepBlockerOnBattery);
    EXPECT_EQ(rules[2].action, AutomationActionKind::notifyOnly());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_TRUE(rules[i].isEnabled);
        EXPECT_EQ(rules[i].name, again[i].name);
        EXPECT_NE(rules[i].id, again[i].id);
    }
}

TEST(RuleJSON, RulesRoundTripAndEveryKeyIsRequired) {
    // A disabled rule with a shortcut payload is appended so the round trip also covers a
    // string-carrying action and a false isEnabled.
    AutomationSettings automation{true, AutomationSettings::recommendedStarterRules()};
    automation.rules.push_back(AutomationRule::make(UUID::random(), "Shortcut", false,
                                                    AutomationTriggerKind::highCPUUsage, 85, 0, 15,
                                                    AutomationActionKind::runShortcut("Cool down")));
    EXPECT_EQ(fromJSON<AutomationSettings>(toJSON(automation)), automation);
    const Json rule = toJSON(automation.rules[0]);
    // A rule encodes as exactly eight keys, with the id stored as its uuidString.
    EXPECT_EQ(rule.size(), 8u);
    EXPECT_EQ(rule["id"], automation.rules[0].id.uuidString());
    // Dropping any single key must make decoding throw, so no field falls back to a default.
    for (const char* key :
         {"id", "name", "isEnabled", "trigger", "threshold", "sustainedSeconds", "cooldownSeconds", "action"}) {
        Json missing = rule;
        missing.erase(key);
        EXPECT_THROW(fromJSON<AutomationRule>(missing), JSONDecodingError) << key;
    }
    Json badTrigger = rule;
    // Trigger names are matched case-sensitively, and an id that does not parse as a UUID is
    // rejected.
    badTrigger["trigger"] = "HighCPUUsage";
    EXPECT_THROW(fromJSON<AutomationRule>(badTrigger), JSONDecodingError);
    Json badID = rule;
    badID["id"] = "rule-1";
    EXPECT_THROW(fromJSON<AutomationRule>(badID), JSONDecodingError);
    // Settings without a "rules" key fail rather than decoding to an empty list.
    EXPECT_THROW(fromJSON<AutomationSettings>(Json::parse(R"({"isEnabled": true})")), JSONDecodingError);

    AppAwareHUDSettings appAware{true, AppAwareHUDSettings::recommendedStarterRules()};
    appAware.rules.push_back(
        AppHUDRule{UUID::random(), "Keynote", "com.apple.iWork.Keynote", AppHUDRuleAction::hideHUD(), false});
    EXPECT_EQ(fromJSON<AppAwareHUDSettings>(toJSON(appAware)), appAware);
    Json appRule = toJSON(appAware.rules.back());
    // For app rules, isEnabled is likewise required.
    appRule.erase("isEnabled");
    EXPECT_THROW(fromJSON<AppHUDRule>(appRule), JSONDecodingError);
}

}  // namespace
}  // namespace vexo
