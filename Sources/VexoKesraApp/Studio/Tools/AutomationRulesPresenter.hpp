#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/AutomationExecutionEvent.hpp"
#include "VexoKesraCore/Models/AutomationRule.hpp"
#include "VexoKesraCore/Models/AutomationTriggerKind.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// What the automation rules card shows, and its editor's rules: the trigger and action
/// options, the threshold control, committing a new rule and each rule's one-line description.
struct AutomationRulesPresenter {
    /// The executions listed under the rules, newest first.
    static constexpr std::size_t maxShownEvents = 4;
    static constexpr double cooldownSeconds = 180;

    /// The card's own editor fields; never saved.
    struct Editor {
        std::string ruleName;
        AutomationTriggerKind trigger = AutomationTriggerKind::highCPUTemperature;
        double threshold = 90;
        double sustainedSeconds = 20;
        std::string actionTag = "eco";
        std::string shortcutName;
        bool operator==(const Editor&) const = default;
    };
    struct Option {
        std::string tag;
        std::string title;
        bool operator==(const Option&) const = default;
    };
    struct RuleRow {
        UUID id;
        std::string name;
        std::string description;
        bool isEnabled = false;
        bool operator==(const RuleRow&) const = default;
    };
    struct EventRow {
        UUID id;
        std::string message;
        std::string time;
        bool operator==(const EventRow&) const = default;
    };
    struct Card {
        QColor accent;
        std::string title;
        std::string subtitle;
        std::string loadText;
        std::string activeText;
        bool isEnabled = false;
        std::string namePlaceholder;
        std::vector<Option> triggers;
        int selectedTrigger = 0;
        /// The threshold text and slider, for the four numeric triggers only.
        bool showsThreshold = false;
        std::string thresholdText;
        std::pair<double, double> sliderRange{0, 0};
        std::vector<Option> actions;
        std::optional<int> selectedAction;
        bool showsShortcutField = false;
        std::string shortcutPlaceholder;
        std::string addText;
        /// False once `AutomationSettings::maxRules` are kept; `fullText` then says why.
        bool canAdd = true;
        std::string fullText;
        std::vector<RuleRow> rules;
        std::string emptyText;
        std::string eventsHeading;
        std::vector<EventRow> events;
    };
    /// What "Add" does: a rule to hand the view model, or an error toast and nothing else.
    struct Commit {
        std::optional<AutomationRule> rule;
        std::optional<std::string> errorToast;
        Editor editor;
    };

    static Card card(const KesraAppConfiguration& config, const std::vector<AutomationExecutionEvent>& events,
                     const Editor& editor, VexoLanguage language);
    static std::vector<Option> triggerOptions(VexoLanguage language);
    static std::vector<Option> actionOptions(VexoLanguage language);
    /// The trigger's title: Turkish for Turkish, English for every other language.
    static std::string triggerTitle(AutomationTriggerKind trigger, VexoLanguage language);
    /// The slider's range: 5…50 for the battery, 50…105 for the other numeric triggers, none else.
    static std::optional<std::pair<double, double>> sliderRange(AutomationTriggerKind trigger);
    /// The threshold as a whole number (halves away from zero) followed by the trigger's unit.
    static std::string thresholdText(double threshold, AutomationTriggerKind trigger);
    /// Another trigger takes its default threshold; choosing the same one changes nothing.
    static Editor choosingTrigger(Editor editor, AutomationTriggerKind trigger);
    /// The action of an option's tag; an unknown tag is "eco". None for "shortcut" with a blank name.
    static std::optional<AutomationActionKind> action(const std::string& tag, const std::string& shortcutName);
    /// The new rule with `id`, or the missing-shortcut error; the name fields are emptied after a rule.
    static Commit commit(const Editor& editor, VexoLanguage language, UUID id);
    /// "IF <condition> (<seconds>s) → <action>".
    static std::string description(const AutomationRule& rule, VexoLanguage language);
};

}  // namespace vexo
