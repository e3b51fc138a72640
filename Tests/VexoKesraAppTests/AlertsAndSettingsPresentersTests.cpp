/*
 * Tests the presenters that turn the app configuration, alert history and automation events into
 * display data for the alerts and settings, LAN and CLI, and automation rules screens. Each test
 * builds a default configuration, edits the fields under test, calls the presenters' static
 * functions and compares the results field by field. Most checks run in English and Turkish, and a
 * few use German to show which texts fall back to English. Table-driven cases put the input on
 * each failure message through the `<<` stream, so a failing row can be found.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/AutomationRulesPresenter.hpp"
#include "VexoKesraApp/Studio/Tools/LANAndCLICardsPresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

using Settings = AlertsAndSettingsPresenter;
using LAN = LANAndCLICardsPresenter;
using Automation = AutomationRulesPresenter;

// Builds an alert whose timestamp is a fixed base plus `index` minutes, so a higher index is
// always newer. Both message languages carry the index, so a row can be told apart by its text
// alone. The id is random, so no two events are equal.
KesraAlertEvent alert(int index, KesraAlertSeverity severity = KesraAlertSeverity::warning) {
    KesraAlertEvent event;
    event.id = UUID::random();
    event.timestamp = Date(std::chrono::hours(24 * 365 * 56) + std::chrono::minutes(index));
    event.severity = severity;
    event.messageEN = "alert " + std::to_string(index);
    event.messageTR = "uyarı " + std::to_string(index);
    return event;
}

// Each preset is marked selected when the stored interval lies within 0.05 of it. The presets are
// 0.5, 1, 2 and 5 seconds, in that order. 1.04 and 0.96 still select 1s and 4.951 selects 5s, but
// 1.05, 0.75 and 10 select none, so no nearest-preset fallback applies.
TEST(AlertsAndSettingsPresenter, PollingPresetsAreSelectedWithinFiveHundredths) {
    struct Case {
        double stored;
        std::vector<bool> selected;
    };
    const std::vector<Case> cases{
        {0.5, {true, false, false, false}},  {1.0, {false, true, false, false}},  {1.04, {false, true, false, false}},
        {0.96, {false, true, false, false}}, {1.05, {false, false, false, false}}, {0.75, {false, false, false, false}},
        {2.0, {false, false, true, false}},  {5.0, {false, false, false, true}},   {4.951, {false, false, false, true}},
        {10, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // A fresh default configuration for each case, so one case's interval cannot leak into the
        // next.
        auto config = KesraAppConfiguration::makeDefault();
        config.refreshIntervalSeconds = c.stored;
        const auto sampling = Settings::sampling(config, VexoLanguage::en);
        // ASSERT rather than EXPECT: with any other count the element-wise vector comparison below
        // would be meaningless.
        ASSERT_EQ(sampling.presets.size(), 4u);
        std::vector<bool> selected;
        for (const auto& preset : sampling.presets) selected.push_back(preset.isSelected);
        EXPECT_EQ(selected, c.selected) << c.stored;
    }
    // Only the title is translated.
    const auto turkish = Settings::sampling(KesraAppConfiguration::makeDefault(), VexoLanguage::tr);
    EXPECT_EQ(turkish.title, "Örnekleme Hızı ve Birimler");
    // Preset captions and unit names have one form.
    EXPECT_EQ(turkish.presets[3].label, "5.0s (Ultra-Low)");
    EXPECT_EQ(turkish.unitLabels, (std::vector<std::string>{"Celsius (°C)", "Fahrenheit (°F)"}));
}

TEST(AlertsAndSettingsPresenter, SliderLabelsAndWhatASliderStores) {
    auto config = KesraAppConfiguration::makeDefault();
    config.alerts.highCPUTempCelsius = 89.6;
    config.alerts.highCPUUsagePercent = 85.7;
    config.alerts.highMemoryPercent = 83.9;
    config.alerts.lowBatteryPercent = 13;
    auto sliders = Settings::thresholds(config, VexoLanguage::en).sliders;
    ASSERT_EQ(sliders.size(), 4u);
    EXPECT_EQ(sliders[0].valueText, "90°C");
    EXPECT_EQ(sliders[1].valueText, "85%");
    EXPECT_EQ(sliders[2].valueText, "83%");
    EXPECT_EQ(sliders[3].valueText, "13%");
    EXPECT_EQ((std::pair{sliders[0].minimum, sliders[0].maximum}), (std::pair{65.0, 105.0}));
    EXPECT_EQ((std::pair{sliders[1].minimum, sliders[1].maximum}), (std::pair{60.0, 100.0}));
    EXPECT_EQ((std::pair{sliders[2].minimum, sliders[2].maximum}), (std::pair{65.0, 98.0}));
    EXPECT_EQ((std::pair{sliders[3].minimum, sliders[3].maximum}), (std::pair{5.0, 40.0}));

    // Fahrenheit converts the label only; the slider still moves degrees Celsius.
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    config.alerts.highCPUTempCelsius = 90;
    sliders = Settings::thresholds(config, VexoLanguage::en).sliders;
    // 90°C × 9/5 + 32 = 194°F, while `value` stays 90.
    EXPECT_EQ(sliders[0].valueText, "194°F");
    EXPECT_EQ(sliders[0].value, 90);
    // Outside its range a stored value still reads as stored.
    config.alerts.highCPUUsagePercent = 120.4;
    // 120.4 lies above the 60–100 range but is neither clamped nor rejected by the label; it only
    // loses its fraction.
    EXPECT_EQ(Settings::thresholds(config, VexoLanguage::en).sliders[1].valueText, "120%");

    using T = Settings::Threshold;
    // `withSlider` writes one dragged value into a copy of the alert settings. Only the battery
    // value is rounded to a whole percent: 12.5 gives 13, 12.49 gives 12, and 39.5 gives 40. A NaN
    // leaves the settings exactly as they were. The other thresholds keep every decimal.
    struct Case {
        T threshold;
        double value;
        AlertSettings expected;
    };
    const AlertSettings base = AlertSettings::defaultRecord();
    // Copies the default record and applies one edit, so each expected value differs from `base`
    // in a single field. The whole-record equality then also proves that no other field was
    // touched.
    auto with = [&](auto edit) {
        AlertSettings settings = base;
        edit(settings);
        return settings;
    };
    const std::vector<Case> cases{
        {T::battery, 12.5, with([](AlertSettings& s) { s.lowBatteryPercent = 13; })},
        {T::battery, 12.49, with([](AlertSettings& s) { s.lowBatteryPercent = 12; })},
        {T::battery, 39.5, with([](AlertSettings& s) { s.lowBatteryPercent = 40; })},
        {T::battery, std::nan(""), base},
        {T::cpuTemperature, 88.37, with([](AlertSettings& s) { s.highCPUTempCelsius = 88.37; })},
        {T::cpuLoad, 72.25, with([](AlertSettings& s) { s.highCPUUsagePercent = 72.25; })},
        {T::memory, 90.5, with([](AlertSettings& s) { s.highMemoryPercent = 90.5; })},
    };
    // Every case starts from the same `base`, so cases are independent of each other.
    for (const auto& c : cases) EXPECT_EQ(Settings::withSlider(base, c.threshold, c.value), c.expected) << c.value;
}

// Sixteen alerts are pushed newest first (index 16 down to 1). Odd indexes are critical and even
// indexes are warnings. The log keeps fifteen rows, so alert 1, the oldest, is cut and alert 2 is
// last.
TEST(AlertsAndSettingsPresenter, TheLogShowsTheFifteenNewestOrTheEmptyText) {
    std::vector<KesraAlertEvent> alerts;
    for (int i = 16; i >= 1; --i) alerts.push_back(alert(i, i % 2 ? KesraAlertSeverity::critical : KesraAlertSeverity::warning));
    const auto shown = Settings::log(alerts, 240, VexoLanguage::en);
    ASSERT_EQ(shown.rows.size(), 15u);
    EXPECT_EQ(shown.rows.front().message, "alert 16");
    EXPECT_EQ(shown.rows.back().message, "alert 2");
    EXPECT_TRUE(shown.showsClear);
    // Row 0 is alert 16, an even index, so it is a warning with the triangle symbol. Row 1 is
    // alert 15, which is critical and gets the octagon symbol with the danger color.
    EXPECT_EQ(shown.rows[0].symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(shown.rows[0].symbolColor, VexoGlassTokens::warning());
    EXPECT_EQ(shown.rows[1].symbol, "exclamationmark.octagon.fill");
    EXPECT_EQ(shown.rows[1].symbolColor, VexoGlassTokens::danger());
    // The language picks `messageTR` over `messageEN` for each row.
    EXPECT_EQ(Settings::log(alerts, 240, VexoLanguage::tr).rows[1].message, "uyarı 15");

    // With no alerts, the empty text reports the telemetry snapshot count passed in. The count is
    // printed as is, with no special wording for zero.
    struct Case {
        std::size_t history;
        VexoLanguage language;
        const char* text;
    };
    const std::vector<Case> cases{
        {0, VexoLanguage::en, "No threshold alerts triggered in this session. Recorded 0 telemetry snapshots."},
        {1800, VexoLanguage::en, "No threshold alerts triggered in this session. Recorded 1800 telemetry snapshots."},
        {42, VexoLanguage::tr, "Bu oturumda eşik aşımı uyarısı tetiklenmedi. 42 telemetri örneği kaydedildi."},
    };
    for (const auto& c : cases) {
        const auto empty = Settings::log({}, c.history, c.language);
        EXPECT_TRUE(empty.rows.empty());
        EXPECT_FALSE(empty.showsClear);
        EXPECT_EQ(empty.emptyText, c.text);
    }
}

// The second argument drives the first toggle's on state. Key caps stay the same across languages,
// while descriptions and toggle labels are translated.
TEST(AlertsAndSettingsPresenter, HotkeysKeepTheirKeyCapsInEveryLanguage) {
    const auto english = Settings::behavior(KesraAppConfiguration::makeDefault(), true, VexoLanguage::en);
    const auto turkish = Settings::behavior(KesraAppConfiguration::makeDefault(), false, VexoLanguage::tr);
    ASSERT_EQ(english.hotkeys.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(english.hotkeys[i].keys, turkish.hotkeys[i].keys);
    EXPECT_EQ(english.hotkeys[2].keys, "Ctrl+Alt+P");
    EXPECT_EQ(turkish.hotkeys[0].description, "Yüzen Masaüstü HUD'ını Göster / Gizle");
    EXPECT_TRUE(english.toggles[0].isOn);
    EXPECT_FALSE(turkish.toggles[0].isOn);
    EXPECT_EQ(turkish.toggles[3].label, "Ağır Canlı Grafikleri Gizle (Ultra Düşük CPU)");
}

// `shellQuoted` wraps the path in double quotes and puts a backslash before each `"`, `$`,
// backtick and backslash. Inside double quotes a shell still acts on exactly these characters.
// Spaces, single quotes, parentheses and `!` pass through unchanged.
TEST(LANAndCLICardsPresenter, CopiedCommandsQuoteThePathAndEscapeWhatTheShellWouldExpand) {
    struct Case {
        const char* path;
        const char* quoted;
    };
    const std::vector<Case> cases{
        {"/opt/vexokesra/bin/vexokesra-cli", R"("/opt/vexokesra/bin/vexokesra-cli")"},
        {"/home/a b/My Apps/vexokesra-cli", R"("/home/a b/My Apps/vexokesra-cli")"},
        {R"(/home/x/"quoted"/cli)", R"("/home/x/\"quoted\"/cli")"},
        {"/home/x/$HOME/cli", R"("/home/x/\$HOME/cli")"},
        {"/home/x/`id`/cli", R"("/home/x/\`id\`/cli")"},
        {R"(/home/x/back\slash/cli)", R"("/home/x/back\\slash/cli")"},
        {"/home/x/it's (new)!/cli", R"("/home/x/it's (new)!/cli")"},
    };
    for (const auto& c : cases) EXPECT_EQ(LAN::shellQuoted(c.path), c.quoted) << c.path;

    // The path holds a space and a `$`, so it exercises both the quoting and the escaping in the
    // card's commands.
    const std::string path = "/home/a b/$x/vexokesra-cli";
    const auto card = LAN::cliCard(KesraAppConfiguration::makeDefault(), path, VexoLanguage::en);
    std::vector<std::pair<std::string, std::string>> buttons;
    // Pairs each label with the text it copies. The six flag buttons copy the quoted path followed
    // by the flag, while the last button copies the raw, unquoted path.
    for (const auto& button : card.buttons) buttons.emplace_back(button.label, button.command);
    const std::string q = R"("/home/a b/\$x/vexokesra-cli")";
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, std::string>>{
                           {"--tui", q + " --tui"},
                           {"--summary", q + " --summary"},
                           {"--json", q + " --json"},
                           {"--prometheus", q + " --prometheus"},
                           {"--health", q + " --health"},
                           {"--watch 1", q + " --watch 1"},
                           {"Copy CLI Path", path},
                       }));
    // Flag labels are command text and stay the same in Turkish; only the copy-path label is
    // translated.
    const auto turkish = LAN::cliCard(KesraAppConfiguration::makeDefault(), path, VexoLanguage::tr);
    EXPECT_EQ(turkish.buttons[0].label, "--tui");
    EXPECT_EQ(turkish.buttons[6].label, "CLI Yolunu Kopyala");
    // The toast prefix is translated, but the label passed in is echoed untranslated.
    EXPECT_EQ(LAN::copiedToast("--watch 1", VexoLanguage::tr), "Kopyalandı: --watch 1");
    EXPECT_EQ(LAN::copiedToast("Copy CLI Path", VexoLanguage::en), "Copied: Copy CLI Path");

    // A known binary path is returned unchanged. Without one, the path is built under the given
    // home directory's Applications app bundle.
    EXPECT_EQ(LAN::cliBinaryPath(std::filesystem::path("/usr/lib/vexokesra/vexokesra-cli"), "/home/u"),
              "/usr/lib/vexokesra/vexokesra-cli");
    EXPECT_EQ(LAN::cliBinaryPath(std::nullopt, "/home/u"), "/home/u/Applications/VexoKesra.app/Contents/Helpers/vexokesra-cli");
}

// The toggle mirrors the configuration flag, while `isLive` follows the second argument. So an
// enabled portal whose server is not running shows the toggle on but not live, with the primary
// text color. The accent title appears only when the server is live.
TEST(LANAndCLICardsPresenter, TheLANCardFollowsTheServerAndCopiesItsAddresses) {
    auto config = KesraAppConfiguration::makeDefault();
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    config.lanPortalEnabled = true;
    const auto failed = LAN::lanCard(config, false, "http://192.168.1.20:48620", VexoLanguage::en);
    EXPECT_TRUE(failed.isToggleOn);
    EXPECT_FALSE(failed.isLive);
    EXPECT_EQ(failed.titleColor, VexoGlassTokens::textPrimary());
    const auto live = LAN::lanCard(config, true, "http://192.168.1.20:48620", VexoLanguage::tr);
    EXPECT_TRUE(live.isLive);
    EXPECT_EQ(live.titleColor, accent);
    // `LIVE` and the Prometheus label stay English in Turkish; only the toggle text is translated.
    EXPECT_EQ(live.liveText, "LIVE");
    EXPECT_EQ(live.prometheusText, "Prometheus /metrics");
    EXPECT_EQ(live.toggleText, "LAN Web Panelini Aç");

    // The plain copy returns the URL unchanged, while the Prometheus copy appends `/metrics`. Each
    // comes with a language-specific toast.
    EXPECT_EQ(LAN::copyURL("http://192.168.1.20:48620", VexoLanguage::en),
              (LAN::Copy{"http://192.168.1.20:48620", "Copied LAN monitor URL"}));
    EXPECT_EQ(LAN::copyPrometheusURL("http://192.168.1.20:48620", VexoLanguage::tr),
              (LAN::Copy{"http://192.168.1.20:48620/metrics", "Prometheus /metrics adresi kopyalandı"}));
}

// Editor fields, in order: name, trigger, threshold, sustain seconds, action tag and shortcut
// name. A blank or whitespace-only name becomes the trigger's title, with German falling back to
// English. A typed name is trimmed. The threshold is kept unrounded. A negative sustain (-3) is
// stored as 0. An unknown tag falls back to eco mode. The number after sustain is 180 in every
// produced rule, whatever the editor holds.
TEST(AutomationRulesPresenter, CommittingANewRule) {
    // The rule id is passed in rather than generated, so expected rules compare equal.
    const UUID id = UUID::random();
    struct Case {
        const char* what;
        Automation::Editor editor;
        VexoLanguage language;
        std::optional<AutomationRule> rule;
        std::optional<std::string> error;
    };
    using Trigger = AutomationTriggerKind;
    const auto eco = AutomationActionKind::enableEcoMode();
    const std::vector<Case> cases{
        {"blank name, English", {" \n\t", Trigger::lowBattery, 20, 20, "eco", ""}, VexoLanguage::en,
         AutomationRule{id, "Battery Below (%)", true, Trigger::lowBattery, 20, 20, 180, eco}, std::nullopt},
        {"blank name, Turkish", {"", Trigger::lowBattery, 20, 20, "eco", ""}, VexoLanguage::tr,
         AutomationRule{id, "Pil Yüzdesi Altında (%)", true, Trigger::lowBattery, 20, 20, 180, eco}, std::nullopt},
        {"blank name, German", {"", Trigger::lowBattery, 20, 20, "eco", ""}, VexoLanguage::de,
         AutomationRule{id, "Battery Below (%)", true, Trigger::lowBattery, 20, 20, 180, eco}, std::nullopt},
        {"typed name trimmed, threshold unrounded", {"  Hot laptop \n", Trigger::highCPUTemperature, 91.6, 20, "notify", ""},
         VexoLanguage::en,
         AutomationRule{id, "Hot laptop", true, Trigger::highCPUTemperature, 91.6, 20, 180,
                        AutomationActionKind::notifyOnly()},
         std::nullopt},
        {"trimmed shortcut", {"Focus", Trigger::highCPUUsage, 85, 20, "shortcut", "  Do Not Disturb \n"}, VexoLanguage::en,
         AutomationRule{id, "Focus", true, Trigger::highCPUUsage, 85, 20, 180,
                        AutomationActionKind::runShortcut("Do Not Disturb")},
         std::nullopt},
        {"blank shortcut", {"Focus", Trigger::highCPUUsage, 85, 20, "shortcut", "   "}, VexoLanguage::en, std::nullopt,
         "Enter an Apple Shortcut name"},
        {"blank shortcut, Turkish", {"", Trigger::highCPUUsage, 85, 20, "shortcut", ""}, VexoLanguage::tr, std::nullopt,
         "Bir Apple Kestirmesi adı girin"},
        {"unknown tag", {"x", Trigger::thermalThrottling, 1, 20, "turbo?", ""}, VexoLanguage::en,
         AutomationRule{id, "x", true, Trigger::thermalThrottling, 1, 20, 180, eco}, std::nullopt},
        {"GPU watch", {"x", Trigger::highMemoryUsage, 88, 20, "hud_gpu", ""}, VexoLanguage::en,
         AutomationRule{id, "x", true, Trigger::highMemoryUsage, 88, 20, 180,
                        AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch)},
         std::nullopt},
        {"ghost and fan", {"y", Trigger::sleepBlockerOnBattery, 1, -3, "fan_turbo", ""}, VexoLanguage::en,
         AutomationRule{id, "y", true, Trigger::sleepBlockerOnBattery, 1, 0, 180,
                        AutomationActionKind::setFanMode(FanControlMode::turbo)},
         std::nullopt},
    };
    for (const auto& c : cases) {
        // On success, `commit` returns the rule and an editor ready for the next entry. On failure
        // it returns the error toast and an editor left as typed, so nothing the user entered is
        // lost.
        const auto commit = Automation::commit(c.editor, c.language, id);
        EXPECT_EQ(commit.rule, c.rule) << c.what;
        EXPECT_EQ(commit.errorToast, c.error) << c.what;
        if (c.rule) {
            // The name fields empty; trigger, threshold, sustain and action stay.
            Automation::Editor kept = c.editor;
            kept.ruleName.clear();
            kept.shortcutName.clear();
            EXPECT_EQ(commit.editor, kept) << c.what;
        } else {
            EXPECT_EQ(commit.editor, c.editor) << c.what;
        }
    }
    // The shortcut name is ignored for any tag other than `shortcut`.
    EXPECT_EQ(Automation::action("hud_ghost", ""), AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal));
}

// Descriptions read as "IF", the trigger title, the threshold text, the sustain in seconds and an
// arrow followed by the action title. Thermal throttling has no threshold text. The threshold
// rounds (89.5 gives 90%), while the sustain drops its fraction (20.9 gives 20s).
TEST(AutomationRulesPresenter, DescriptionsAndTheThresholdControl) {
    using Trigger = AutomationTriggerKind;
    struct Case {
        AutomationRule rule;
        VexoLanguage language;
        const char* text;
    };
    const UUID id = UUID::random();
    const std::vector<Case> cases{
        {{id, "r", true, Trigger::highCPUTemperature, 90, 20, 180, AutomationActionKind::enableEcoMode()},
         VexoLanguage::en, "IF CPU Temp Above (°C) 90°C (20s) → Eco Mode (Hide Charts + 3s)"},
        {{id, "r", true, Trigger::highCPUUsage, 89.5, 20.9, 180,
          AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch)},
         VexoLanguage::en, "IF CPU Load Above (%) 90% (20s) → HUD → AI / GPU Render"},
        {{id, "r", true, Trigger::thermalThrottling, 1, 20, 180, AutomationActionKind::notifyOnly()}, VexoLanguage::en,
         "IF Thermal Throttling Active (20s) → Notify & Log Alert"},
        {{id, "r", true, Trigger::lowBattery, 20, 45, 180, AutomationActionKind::setFanMode(FanControlMode::turbo)},
         VexoLanguage::tr, "IF Pil Yüzdesi Altında (%) 20% (45s) → "},
    };
    for (const auto& c : cases) {
        const std::string text = Automation::description(c.rule, c.language);
        if (c.language == VexoLanguage::tr) {
            // The words stay English; the trigger and action titles are Turkish.
            EXPECT_EQ(text, c.text + AutomationActionKind::setFanMode(FanControlMode::turbo).title(true));
        } else {
            EXPECT_EQ(text, c.text);
        }
    }

    // A trigger change takes the trigger's default threshold and slider range.
    struct Step {
        Trigger trigger;
        double threshold;
        std::optional<std::pair<double, double>> range;
    };
    // The default threshold of each trigger, and its slider range when there is one. Thermal
    // throttling and sleep blocker on battery have no range, so they have no threshold control.
    const std::vector<Step> steps{
        {Trigger::highCPUUsage, 85, std::pair{50.0, 105.0}},    {Trigger::highMemoryUsage, 88, std::pair{50.0, 105.0}},
        {Trigger::lowBattery, 20, std::pair{5.0, 50.0}},        {Trigger::thermalThrottling, 1, std::nullopt},
        {Trigger::sleepBlockerOnBattery, 1, std::nullopt},      {Trigger::highCPUTemperature, 90, std::pair{50.0, 105.0}},
    };
    Automation::Editor editor;
    editor.threshold = 77;
    editor = Automation::choosingTrigger(editor, Trigger::highCPUTemperature);  // the same kind: nothing changes
    EXPECT_EQ(editor.threshold, 77);
    // Each step starts from the editor left by the previous one, so every change is to a different
    // kind. The final return to CPU temperature therefore yields the default 90, not the 77 set
    // earlier.
    for (const auto& step : steps) {
        editor = Automation::choosingTrigger(editor, step.trigger);
        EXPECT_EQ(editor.threshold, step.threshold);
        EXPECT_EQ(Automation::sliderRange(step.trigger), step.range);
        // The card hides the threshold control exactly when the trigger has no slider range.
        const auto card = Automation::card(KesraAppConfiguration::makeDefault(), {}, editor, VexoLanguage::en);
        EXPECT_EQ(card.showsThreshold, step.range.has_value());
    }
    // 89.5 rounds up to 90, and the unit comes from the trigger: °C for temperature, % for load.
    EXPECT_EQ(Automation::thresholdText(89.5, Trigger::highCPUTemperature), "90°C");
    EXPECT_EQ(Automation::thresholdText(85, Trigger::highCPUUsage), "85%");
}

TEST(AutomationRulesPresenter, ListsTheFourNewestExecutionsAndTheRulesInStoredOrder) {
    auto config = KesraAppConfiguration::makeDefault();
    config.automation.rules = {};
    std::vector<AutomationExecutionEvent> events;
    // Six executions pushed newest first, with index 6 the latest. The card keeps four, from 6
    // down to 3.
    for (int i = 6; i >= 1; --i) {
        events.push_back({UUID::random(), Date(std::chrono::hours(500000) + std::chrono::minutes(i)), UUID::random(), "r",
                          "fired " + std::to_string(i), "tetiklendi " + std::to_string(i),
                          AutomationActionKind::notifyOnly()});
    }
    // Empty braces give a default `Editor`. The rules were cleared above, so the Turkish empty
    // text appears alongside the events.
    const auto card = Automation::card(config, events, {}, VexoLanguage::tr);
    ASSERT_EQ(card.events.size(), 4u);
    EXPECT_EQ(card.events.front().message, "tetiklendi 6");
    EXPECT_EQ(card.events.back().message, "tetiklendi 3");
    EXPECT_TRUE(card.rules.empty());
    EXPECT_EQ(card.emptyText,
              "Henüz otomasyon kuralı yok. Yukarıdan yeni kural ekleyin veya 'Önerilenleri Yükle'ye tıklayın.");
    EXPECT_TRUE(Automation::card(config, {}, {}, VexoLanguage::en).events.empty());

    // The six actions in order; the option texts differ from the stored rule's description.
    std::vector<std::string> tags;
    // Tags come in display order. The `Editor` action field takes these tags, and `commit` maps
    // them to actions.
    for (const auto& option : Automation::actionOptions(VexoLanguage::en)) tags.push_back(option.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"eco", "notify", "hud_gpu", "hud_ghost", "fan_turbo", "shortcut"}));
    // The option title differs from the "HUD → AI / GPU Render" text that `description` produces
    // for the same preset.
    EXPECT_EQ(Automation::actionOptions(VexoLanguage::en)[2].title, "HUD → AI/GPU Watch");
    // Trigger option 3 is low battery. German has no translation, so its English title is used, as
    // in `commit`'s blank-name fallback.
    EXPECT_EQ(Automation::triggerOptions(VexoLanguage::de)[3].title, "Battery Below (%)");
}

}  // namespace
}  // namespace vexo
