// The app-aware HUD rule commands of KesraStudioViewModel: editing the rules the shell's
// controller applies when an application comes to the front, and the candidates it offers.

#include <QCollator>
#include <QString>

#include <algorithm>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/AppAwareHUDSettings.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/UTF8Decoder.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

/// A plain case-insensitive comparison (Unicode case folding, no locale).
bool equalIgnoringCase(const std::string& left, const std::string& right) {
    // Equal only when QString's case-insensitive compare returns 0, so "ABC" and "abc" match.
    return QString::fromStdString(left).compare(QString::fromStdString(right), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Merges into a copy of the rules and writes the copy back in one update after the loop, so a
// refused starter leaves the configuration untouched.
void KesraStudioViewModel::loadRecommendedAppAwareRules() {
    auto rules = config_.appAwareHUD.rules;
    bool added = false;
    bool refused = false;
    for (auto& starter : AppAwareHUDSettings::recommendedStarterRules()) {
        const bool known = std::any_of(rules.begin(), rules.end(), [&](const AppHUDRule& rule) {
            return equalIgnoringCase(rule.bundleIdentifier, starter.bundleIdentifier);
        });
        // A starter already present, matched case-insensitively by identifier, is skipped and does
        // not count against the limit.
        if (known) continue;
        // When the list reaches maxRules, the remaining starters are dropped, but those added
        // before the limit are still kept.
        if (rules.size() >= AppAwareHUDSettings::maxRules) {
            refused = true;
            break;
        }
        rules.push_back(std::move(starter));
        added = true;
    }
    // A full list takes none: refused as any other add at the most is.
    if (refused && !added) {
        showToast(AppAwareHUDSettings::fullText(language_), true);
        return;
    }
    // The merged rules are written first, then the feature is switched on; the callback is only
    // invoked when one is set.
    updateConfig([&](KesraAppConfiguration& config) { config.appAwareHUD.rules = std::move(rules); });
    updateConfig([](KesraAppConfiguration& config) { config.appAwareHUD.isEnabled = true; });
    if (onAppAwareSettingsChanged) onAppAwareSettingsChanged();
    showToast(vexoText("Loaded recommended App-Aware HUD rules", "Önerilen uygulama bazlı HUD kuralları yüklendi",
                       language_),
              false);
}

void KesraStudioViewModel::addAppAwareRule(const std::string& appName, const std::string& givenIdentifier,
                                           AppHUDRuleAction action) {
    // The desktop's names are decoded where they are read; anything else that is not valid UTF-8
    // is made so here, before it is matched, cut and kept. Cut before matching, so adding one
    // long name twice finds the rule the first added.
    const std::string name = AppHUDRule::appNameLimit.fitted(
        UnicodeText::trimWhitespaceAndNewlines(UTF8Decoder::decodeReplacing(appName)));
    // A name that is empty after trimming, such as "   ", adds nothing and shows no toast.
    if (name.empty()) return;
    // The identifier is decoded and cut but not trimmed, and it may end up empty.
    const std::string bundleIdentifier =
        AppHUDRule::bundleIdentifierLimit.fitted(UTF8Decoder::decodeReplacing(givenIdentifier));

    const auto& rules = config_.appAwareHUD.rules;
    // The identifier is matched only when it is non-empty; otherwise only the name is matched. For
    // example, adding ("Editor", "") finds an existing rule ("Editor", "a.b") by its name.
    const auto match = std::find_if(rules.begin(), rules.end(), [&](const AppHUDRule& rule) {
        return (!bundleIdentifier.empty() && equalIgnoringCase(bundleIdentifier, rule.bundleIdentifier)) ||
               equalIgnoringCase(name, rule.appName);
    });
    // The iterator is turned into an index before updateConfig, which edits the rule through the
    // configuration it is handed. On a match only the action and the enabled flag change; the
    // stored name and identifier stay as they were first added.
    if (match != rules.end()) {
        const auto index = static_cast<std::size_t>(std::distance(rules.begin(), match));
        updateConfig([&](KesraAppConfiguration& config) { config.appAwareHUD.rules[index].action = action; });
        updateConfig([&](KesraAppConfiguration& config) { config.appAwareHUD.rules[index].isEnabled = true; });
    } else if (rules.size() >= AppAwareHUDSettings::maxRules) {
        showToast(AppAwareHUDSettings::fullText(language_), true);
        return;
    } else {
        updateConfig([&](KesraAppConfiguration& config) {
            // A new rule gets a fresh random id and starts enabled.
            config.appAwareHUD.rules.push_back(AppHUDRule{UUID::random(), name, bundleIdentifier, action, true});
        });
    }
    // Any add or update turns the whole feature on.
    updateConfig([](KesraAppConfiguration& config) { config.appAwareHUD.isEnabled = true; });
    if (onAppAwareSettingsChanged) onAppAwareSettingsChanged();
}

// An unknown id removes nothing, but the configuration is still updated and the callback is still
// invoked.
void KesraStudioViewModel::removeAppAwareRule(const UUID& id) {
    updateConfig([&](KesraAppConfiguration& config) {
        std::erase_if(config.appAwareHUD.rules, [&](const AppHUDRule& rule) { return rule.id == id; });
    });
    if (onAppAwareSettingsChanged) onAppAwareSettingsChanged();
}

// Unlike removal, an unknown id returns here without touching the configuration or invoking the
// callback.
void KesraStudioViewModel::toggleAppAwareRule(const UUID& id) {
    const auto& rules = config_.appAwareHUD.rules;
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const AppHUDRule& rule) { return rule.id == id; });
    if (found == rules.end()) return;
    const auto index = static_cast<std::size_t>(std::distance(rules.begin(), found));
    updateConfig([&](KesraAppConfiguration& config) {
        config.appAwareHUD.rules[index].isEnabled = !config.appAwareHUD.rules[index].isEnabled;
    });
    if (onAppAwareSettingsChanged) onAppAwareSettingsChanged();
}

// Returns an empty list when no source is set. Background agents, the entry whose identifier
// equals ownApplicationIdentifier_, and nameless entries are skipped. A missing identifier becomes
// "".
std::vector<KesraStudioViewModel::RunningApplication> KesraStudioViewModel::runningUserApplications() const {
    std::vector<RunningApplication> applications;
    if (!runningApplications_) return applications;
    for (const auto& application : runningApplications_->runningApplications()) {
        if (!application.isRegular || application.identifier == ownApplicationIdentifier_) continue;
        if (application.name.empty()) continue;
        applications.push_back(RunningApplication{application.name, application.identifier.value_or("")});
    }
    // The collator uses the default locale and ignores case when comparing names.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps the source's order among names the collator treats as equal, such as
    // "Notes" and "notes".
    std::stable_sort(applications.begin(), applications.end(), [&](const auto& left, const auto& right) {
        return collator.compare(QString::fromStdString(left.name), QString::fromStdString(right.name)) < 0;
    });
    return applications;
}

}  // namespace vexo
