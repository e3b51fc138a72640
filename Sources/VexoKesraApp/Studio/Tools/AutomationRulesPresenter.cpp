/*
 * Builds the automation rules card from the saved configuration, recent execution events and the
 * unsaved editor state, and turns that editor into a new rule when the user adds one. `card` takes
 * its option lists from `triggerOptions` and `actionOptions` and marks the editor's trigger and
 * action as selected by their position in those lists. It shows the threshold slider only when
 * `sliderRange` returns a range. The `kActions` tags drive both the action picker and the tag
 * matching in `action`, so a tag added to the table without a matching branch there becomes Eco
 * Mode. `commit` resolves the action first and builds a rule only when that succeeds.
 */
#include "VexoKesraApp/Studio/Tools/AutomationRulesPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsPresenter.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// One action option: the tag that the editor stores and `action()` matches, plus its title in the
// two languages `vexoText` chooses between.
struct ActionEntry {
    const char* tag;
    const char* english;
    const char* turkish;
};

// The picker shows these entries in this order, and `selectedAction` indexes into it. "eco" comes
// first and matches the Editor's default `actionTag`.
constexpr ActionEntry kActions[] = {
    {"eco", "Enable Eco Mode", "Eko Modu Aç"},
    {"notify", "Notify & Log", "Bildirim Gönder"},
    {"hud_gpu", "HUD → AI/GPU Watch", "HUD → AI/GPU İzleme"},
    {"hud_ghost", "HUD → Ghost Minimal", "HUD → Hayalet Hap"},
    {"fan_turbo", "Fan → Turbo (85%)", "Fan → Turbo (%85)"},
    {"shortcut", "Run Apple Shortcut", "Apple Kestirmesi Çalıştır"},
};

}  // namespace

AutomationRulesPresenter::Card AutomationRulesPresenter::card(const KesraAppConfiguration& config,
                                                              const std::vector<AutomationExecutionEvent>& events,
                                                              const Editor& editor, VexoLanguage language) {
    Card out;
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("Smart Automation Rules (If This → Then That)", "Akıllı Otomasyon Kuralları (Koşul → Aksiyon)",
                         language);
    out.subtitle = vexoText(
        "Automatically trigger Eco Mode, HUD presets, alerts, fan changes, or Apple Shortcuts when sustained hardware "
        "conditions occur.",
        "Sıcaklık, pil veya uyku engelleyici koşulları belirli süre devam edince Eko Mod, HUD profili, bildirim veya "
        "Apple Kestirmesi tetikler.",
        language);
    out.loadText = vexoText("Load Recommended", "Önerilenleri Yükle", language);
    out.activeText = vexoText("Active", "Aktif", language);
    out.isEnabled = config.automation.isEnabled;
    out.namePlaceholder = vexoText("Rule name…", "Kural adı…", language);
    out.triggers = triggerOptions(language);
    // `triggerOptions` also iterates `allCases`, so the index found here lines up with
    // `out.triggers`.
    const auto triggers = allCases<AutomationTriggerKind>();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i] == editor.trigger) out.selectedTrigger = static_cast<int>(i);
    }
    // Only numeric triggers get a range. For the others, `showsThreshold` stays false and
    // `sliderRange` keeps {0, 0}.
    if (const auto range = sliderRange(editor.trigger)) {
        out.showsThreshold = true;
        out.thresholdText = thresholdText(editor.threshold, editor.trigger);
        out.sliderRange = *range;
    }
    out.actions = actionOptions(language);
    // Matches on the tag of the built options. An editor tag missing from `kActions` leaves
    // `selectedAction` empty instead of picking an entry.
    for (std::size_t i = 0; i < out.actions.size(); ++i) {
        if (out.actions[i].tag == editor.actionTag) out.selectedAction = static_cast<int>(i);
    }
    // The name field appears only for the shortcut tag. For that tag, `commit` rejects a name that
    // is blank after trimming.
    out.showsShortcutField = editor.actionTag == "shortcut";
    out.shortcutPlaceholder = vexoText("Shortcut name", "Kestirme adı", language);
    out.addText = vexoText("Add", "Ekle", language);
    // Uses >= rather than ==, so a configuration already holding more than `maxRules` also
    // disables Add.
    if (config.automation.rules.size() >= AutomationSettings::maxRules) {
        out.canAdd = false;
        out.fullText = AutomationSettings::fullText(language);
    }
    // Rows keep the configuration's rule order. Each description is rebuilt in the current
    // language.
    for (const auto& rule : config.automation.rules) {
        out.rules.push_back({rule.id, rule.name, description(rule, language), rule.isEnabled});
    }
    out.emptyText = vexoText("No automation rules yet. Add a custom rule above or click 'Load Recommended'.",
                             "Henüz otomasyon kuralı yok. Yukarıdan yeni kural ekleyin veya 'Önerilenleri Yükle'ye "
                             "tıklayın.",
                             language);
    out.eventsHeading = vexoText("Recent Triggered Automations", "Son Tetiklenen Otomasyonlar", language);
    // Takes events from the front, up to `maxShownEvents`. With 10 events, indices 0 to 3 are
    // shown and the rest are dropped.
    for (std::size_t i = 0; i < events.size() && i < maxShownEvents; ++i) {
        out.events.push_back({events[i].id, vexoText(events[i].messageEN, events[i].messageTR, language),
                              AlertsAndSettingsPresenter::timeText(events[i].timestamp)});
    }
    return out;
}

std::vector<AutomationRulesPresenter::Option> AutomationRulesPresenter::triggerOptions(VexoLanguage language) {
    std::vector<Option> out;
    // The tag is the trigger's raw value, so it stays the same across languages.
    for (const auto trigger : allCases<AutomationTriggerKind>()) {
        out.push_back({std::string(rawValue(trigger)), triggerTitle(trigger, language)});
    }
    return out;
}

std::vector<AutomationRulesPresenter::Option> AutomationRulesPresenter::actionOptions(VexoLanguage language) {
    std::vector<Option> out;
    for (const auto& entry : kActions) out.push_back({entry.tag, vexoText(entry.english, entry.turkish, language)});
    return out;
}

std::string AutomationRulesPresenter::triggerTitle(AutomationTriggerKind trigger, VexoLanguage language) {
    return std::string(language == VexoLanguage::tr ? titleTR(trigger) : titleEN(trigger));
}

std::optional<std::pair<double, double>> AutomationRulesPresenter::sliderRange(AutomationTriggerKind trigger) {
    if (!usesNumericThreshold(trigger)) return std::nullopt;
    if (trigger == AutomationTriggerKind::lowBattery) return std::pair{5.0, 50.0};
    return std::pair{50.0, 105.0};
}

std::string AutomationRulesPresenter::thresholdText(double threshold, AutomationTriggerKind trigger) {
    return KesraRounding::text(threshold) + std::string(unitLabel(trigger));
}

AutomationRulesPresenter::Editor AutomationRulesPresenter::choosingTrigger(Editor editor,
                                                                           AutomationTriggerKind trigger) {
    // Choosing the current trigger again returns the editor untouched, so a threshold the user
    // dragged survives. Any other trigger resets the threshold to that trigger's default.
    if (trigger == editor.trigger) return editor;
    editor.trigger = trigger;
    editor.threshold = defaultThreshold(trigger);
    return editor;
}

// Tags are compared exactly. "eco" and any unmatched tag fall through to `enableEcoMode` at the
// end.
std::optional<AutomationActionKind> AutomationRulesPresenter::action(const std::string& tag,
                                                                     const std::string& shortcutName) {
    if (tag == "notify") return AutomationActionKind::notifyOnly();
    if (tag == "hud_gpu") return AutomationActionKind::applyHUDPreset(HUDPreset::gpuRenderWatch);
    if (tag == "hud_ghost") return AutomationActionKind::applyHUDPreset(HUDPreset::ghostMinimal);
    if (tag == "fan_turbo") return AutomationActionKind::setFanMode(FanControlMode::turbo);
    if (tag == "shortcut") {
        // The name is trimmed before the emptiness test, so a name of only spaces or newlines
        // counts as blank and yields no action.
        std::string name(UnicodeText::trimWhitespaceAndNewlines(shortcutName));
        if (name.empty()) return std::nullopt;
        return AutomationActionKind::runShortcut(std::move(name));
    }
    return AutomationActionKind::enableEcoMode();
}

AutomationRulesPresenter::Commit AutomationRulesPresenter::commit(const Editor& editor, VexoLanguage language, UUID id) {
    // Starts with no rule, no toast and an unchanged copy of the editor. The failure path returns
    // this as is, so the typed fields survive.
    Commit out{std::nullopt, std::nullopt, editor};
    const auto chosen = action(editor.actionTag, editor.shortcutName);
    if (!chosen) {
        // This is the only failure `commit` reports: a shortcut action whose name is empty after
        // trimming.
        out.errorToast = vexoText("Enter an Apple Shortcut name", "Bir Apple Kestirmesi adı girin", language);
        return out;
    }
    std::string name(UnicodeText::trimWhitespaceAndNewlines(editor.ruleName));
    // A blank rule name falls back to the trigger title in the current language.
    if (name.empty()) name = triggerTitle(editor.trigger, language);
    // NaN or a negative sustain time is stored as 0, so -5 becomes 0 and 20 stays 20. Positive
    // infinity passes through unchanged.
    const double sustained =
        std::isnan(editor.sustainedSeconds) || editor.sustainedSeconds < 0 ? 0 : editor.sustainedSeconds;
    // New rules start enabled and all get the fixed `cooldownSeconds` (180). The threshold is
    // copied as is, even for triggers that show no numeric threshold.
    out.rule = AutomationRule{id,        std::move(name), true, editor.trigger, editor.threshold, sustained,
                              cooldownSeconds, *chosen};
    // The names are cleared only after success. Trigger, threshold, sustain time and action stay
    // set for the next rule.
    out.editor.ruleName.clear();
    out.editor.shortcutName.clear();
    return out;
}

std::string AutomationRulesPresenter::description(const AutomationRule& rule, VexoLanguage language) {
    std::string condition = triggerTitle(rule.trigger, language);
    // The unit is chosen here directly rather than through `unitLabel`: °C for high CPU
    // temperature and % for every other numeric trigger.
    if (usesNumericThreshold(rule.trigger)) {
        condition += " " + KesraRounding::text(rule.threshold) +
                     (rule.trigger == AutomationTriggerKind::highCPUTemperature ? "°C" : "%");
    }
    // When `truncated` gives no value, the seconds print as "--".
    const auto seconds = KesraRounding::truncated(rule.sustainedSeconds);
    // For example, a numeric non-CPU trigger at threshold 90 with 20 s sustained reads "IF
    // <trigger title> 90% (20s) → <action title>".
    return "IF " + condition + " (" + (seconds ? std::to_string(*seconds) : std::string("--")) + "s) → " +
           rule.action.title(language == VexoLanguage::tr);
}

}  // namespace vexo
