/*
 * Builds the display model for the app-aware HUD rules card, plus the editor steps behind adding a
 * rule. `card` puts together `header`, `addBar` and one `row` per stored rule. It passes the
 * header's palette accent down, so the rows and the header share one color, and it overrides the
 * add bar once the rule cap is reached. The editor goes by value through `choosing`, `addRequest`
 * and `afterAdding`, and each returns a new state. The "hideHUD" tag that `actionOptions` writes
 * is the one `action` reads back, which keeps the picker and the built rule in step.
 */
#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesPresenter.hpp"

#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

// Tag of the extra option appended after the presets. `action` tests it before any preset lookup,
// so a preset whose raw value equalled it would turn into hiding.
constexpr const char* kHideHUDTag = "hideHUD";

}  // namespace

AppAwareHUDRulesPresenter::Card AppAwareHUDRulesPresenter::card(const KesraAppConfiguration& config,
                                                                const std::optional<AppHUDRule>& activeRule,
                                                                const Editor& editor, VexoLanguage language) {
    Card out;
    out.header = header(config, activeRule, language);
    out.addBar = addBar(editor, language);
    // This runs after `addBar`, so the cap wins over a filled name field: with maxRules rules
    // stored, canAdd is false even when the field holds text. Using >= also covers a configuration
    // that holds more than the cap.
    if (config.appAwareHUD.rules.size() >= AppAwareHUDSettings::maxRules) {
        out.addBar.canAdd = false;
        out.addBar.fullText = AppAwareHUDSettings::fullText(language);
    }
    // Rows keep the stored order, and each takes the header's accent so an active row's tint
    // matches the header.
    for (const auto& rule : config.appAwareHUD.rules) out.rows.push_back(row(rule, activeRule, out.header.accent, language));
    // Filled even when rules exist; the view decides whether it shows.
    out.emptyText = vexoText(
        "No app rules yet. Pick a running app above or click 'Load Recommended' for Xcode, Cursor, Blender, LM Studio & "
        "browsers.",
        "Henüz uygulama kuralı yok. Yukarıdan çalışan bir uygulama seçin veya Xcode, Cursor, Blender, LM Studio ve "
        "tarayıcılar için 'Önerilenleri Yükle'ye tıklayın.",
        language);
    return out;
}

AppAwareHUDRulesPresenter::Header AppAwareHUDRulesPresenter::header(const KesraAppConfiguration& config,
                                                                    const std::optional<AppHUDRule>& activeRule,
                                                                    VexoLanguage language) {
    Header out;
    // The accent follows the HUD palette, so changing the palette recolors the header, the checks
    // and the active plates together.
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("App-Aware Smart HUD Profiles", "Uygulama Bazlı Otomatik HUD Profilleri", language);
    // Without a rule in force the badge stays empty rather than an empty string.
    if (activeRule) {
        out.badge = ForeignText::printable(activeRule->appName) + " → " +
                    std::string(activeRule->action.title(language == VexoLanguage::tr));
    }
    out.subtitle = vexoText(
        "Automatically switch HUD presets or hide HUD based on the frontmost app (restores your baseline when leaving).",
        "Ön plandaki aktif uygulamaya göre HUD profilini otomatik değiştirir veya gizler; başka uygulamaya geçince "
        "varsayılana döner.",
        language);
    out.loadText = vexoText("Load Recommended", "Önerilenleri Yükle", language);
    out.switchText = vexoText("Auto-Switch", "Otomatik Geçiş", language);
    out.isEnabled = config.appAwareHUD.isEnabled;
    return out;
}

AppAwareHUDRulesPresenter::AddBar AppAwareHUDRulesPresenter::addBar(const Editor& editor, VexoLanguage language) {
    AddBar out;
    out.menuLabel = editor.selectedAppName.empty() ? vexoText("Pick Running App…", "Çalışan Uygulama Seç…", language)
                                                   : ForeignText::printable(editor.selectedAppName);
    out.placeholder = vexoText("Or type app name (e.g. Ollama)", "Veya uygulama adı yaz (ör. Ollama)", language);
    out.actions = actionOptions(language);
    // No break: the last matching option wins, and if no option carries the tag, selectedAction
    // stays empty.
    for (std::size_t i = 0; i < out.actions.size(); ++i) {
        if (out.actions[i].tag == editor.selectedActionTag) out.selectedAction = static_cast<int>(i);
    }
    out.addText = vexoText("Add Rule", "Kural Ekle", language);
    // Only the typed field counts, after trimming: "   " gives false. Picking an app enables
    // adding only because `choosing` copies its name into this field.
    out.canAdd = !UnicodeText::trimWhitespaceAndNewlines(editor.customAppName).empty();
    return out;
}

AppAwareHUDRulesPresenter::Row AppAwareHUDRulesPresenter::row(const AppHUDRule& rule,
                                                              const std::optional<AppHUDRule>& activeRule,
                                                              const QColor& accent, VexoLanguage language) {
    Row out;
    out.id = rule.id;
    out.appName = ForeignText::printable(rule.appName);
    out.bundleIdentifier = ForeignText::printable(rule.bundleIdentifier);
    out.isEnabled = rule.isEnabled;
    // Only the identity decides which row is in force, never the name or identifier.
    out.isActive = activeRule && activeRule->id == rule.id;
    out.checkSymbol = rule.isEnabled ? "checkmark.circle.fill" : "circle";
    out.checkColor = rule.isEnabled ? accent : VexoGlassTokens::textMuted();
    out.actionTitle = std::string(rule.action.title(language == VexoLanguage::tr));
    // Hide rules use the warning color, which sets them apart from preset rows drawn in the
    // accent.
    out.actionColor = rule.action.isHideHUD() ? VexoGlassTokens::warning() : accent;
    // The rule in force gets the accent at 12% opacity as its plate and at 60% as its border; the
    // others use the neutral surface.
    out.plate = out.isActive ? withOpacity(accent, 0.12) : VexoGlassTokens::surface1();
    out.border = out.isActive ? withOpacity(accent, 0.6) : VexoGlassTokens::borderSubtle();
    return out;
}

std::vector<AppAwareHUDRulesPresenter::ActionOption> AppAwareHUDRulesPresenter::actionOptions(VexoLanguage language) {
    std::vector<ActionOption> out;
    const bool turkish = language == VexoLanguage::tr;
    // Options follow allCases order, so a picker index maps to that enum order, and the hide
    // option is always last.
    for (const HUDPreset preset : allCases<HUDPreset>()) {
        out.push_back({std::string(rawValue(preset)), std::string(turkish ? titleTR(preset) : titleEN(preset))});
    }
    out.push_back({kHideHUDTag, vexoText("Hide HUD", "HUD'ı Gizle", language)});
    return out;
}

AppAwareHUDRulesPresenter::Editor AppAwareHUDRulesPresenter::choosing(Editor editor, const std::string& name,
                                                                      const std::string& bundleIdentifier) {
    // Cut as the field and the stored rule cut it, so the untouched choice still matches its name.
    editor.selectedAppName = AppHUDRule::appNameLimit.fitted(name);
    editor.selectedAppBundleID = bundleIdentifier;
    // Copying the name here lets `addRequest` see an untouched choice, since the field then equals
    // selectedAppName until the user edits it.
    editor.customAppName = editor.selectedAppName;
    return editor;
}

AppHUDRuleAction AppAwareHUDRulesPresenter::action(const std::string& tag) {
    if (tag == kHideHUDTag) return AppHUDRuleAction::hideHUD();
    // An unknown or empty tag falls back to developerPro, the same value as the Editor's default
    // tag.
    return AppHUDRuleAction::applyPreset(enumFromRaw<HUDPreset>(tag).value_or(HUDPreset::developerPro));
}

std::optional<AppAwareHUDRulesPresenter::AddRequest> AppAwareHUDRulesPresenter::addRequest(const Editor& editor) {
    // The comparison below uses the trimmed name: a field of "  Xcode " with selectedAppName
    // "Xcode" still sends the chosen identifier.
    std::string name(UnicodeText::trimWhitespaceAndNewlines(editor.customAppName));
    if (name.empty()) return std::nullopt;
    // A typed or edited name matches by name alone; only the untouched choice keeps its identifier.
    std::string bundleIdentifier = name == editor.selectedAppName ? editor.selectedAppBundleID : std::string();
    return AddRequest{std::move(name), std::move(bundleIdentifier), action(editor.selectedActionTag)};
}

AppAwareHUDRulesPresenter::Editor AppAwareHUDRulesPresenter::afterAdding(Editor editor) {
    // selectedActionTag is left as it was, so the next rule starts with the same action.
    editor.customAppName.clear();
    editor.selectedAppName.clear();
    editor.selectedAppBundleID.clear();
    return editor;
}

}  // namespace vexo
