#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QColor>

#include "VexoKesraCore/Models/AppHUDRule.hpp"
#include "VexoKesraCore/Models/AppHUDRuleAction.hpp"
#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// What the app-aware HUD rules card shows, and its editor's rules: the header with the rule in
/// force, the add-rule bar and one row per rule. Every text is finished (translated).
struct AppAwareHUDRulesPresenter {
    /// The card's own editor fields; never saved.
    struct Editor {
        std::string selectedAppBundleID;
        std::string selectedAppName;
        std::string customAppName;
        /// A preset's raw value, or "hideHUD".
        std::string selectedActionTag = "developerPro";
        bool operator==(const Editor&) const = default;
    };
    struct ActionOption {
        std::string tag;
        std::string title;
        bool operator==(const ActionOption&) const = default;
    };
    struct Header {
        QColor accent;
        std::string title;
        /// "<name> → <action>" while a rule is in force.
        std::optional<std::string> badge;
        std::string subtitle;
        std::string loadText;
        std::string switchText;
        bool isEnabled = false;
    };
    struct AddBar {
        /// The chosen application's name, else "Pick Running App…".
        std::string menuLabel;
        std::string placeholder;
        std::vector<ActionOption> actions;
        /// The option of `selectedActionTag`; none for a tag no option carries.
        std::optional<int> selectedAction;
        std::string addText;
        bool canAdd = false;
        /// Under the bar once `AppAwareHUDSettings::maxRules` are kept (adding is off then); else empty.
        std::string fullText;
    };
    struct Row {
        UUID id;
        std::string appName;
        /// Empty: the row has one line.
        std::string bundleIdentifier;
        bool isEnabled = false;
        bool isActive = false;
        std::string checkSymbol;
        QColor checkColor;
        std::string actionTitle;
        QColor actionColor;
        QColor plate;
        QColor border;
        bool operator==(const Row&) const = default;
    };
    struct Card {
        Header header;
        AddBar addBar;
        std::vector<Row> rows;
        std::string emptyText;
    };
    /// What "Add Rule" hands the view model.
    struct AddRequest {
        std::string appName;
        std::string bundleIdentifier;
        AppHUDRuleAction action;
        bool operator==(const AddRequest&) const = default;
    };

    static Card card(const KesraAppConfiguration& config, const std::optional<AppHUDRule>& activeRule,
                     const Editor& editor, VexoLanguage language);
    static Header header(const KesraAppConfiguration& config, const std::optional<AppHUDRule>& activeRule,
                         VexoLanguage language);
    static AddBar addBar(const Editor& editor, VexoLanguage language);
    static Row row(const AppHUDRule& rule, const std::optional<AppHUDRule>& activeRule, const QColor& accent,
                   VexoLanguage language);
    /// The picker's six options: the five presets (English or Turkish titles), then "Hide HUD".
    static std::vector<ActionOption> actionOptions(VexoLanguage language);

    /// A running application picked in the menu: its name (cut to `AppHUDRule::appNameLimit`)
    /// fills the field too.
    static Editor choosing(Editor editor, const std::string& name, const std::string& bundleIdentifier);
    /// "hideHUD", else the preset of that raw value, else `developerPro`.
    static AppHUDRuleAction action(const std::string& tag);
    /// None while the field is blank. The chosen application's identifier goes along only while
    /// the field still holds exactly its name.
    static std::optional<AddRequest> addRequest(const Editor& editor);
    /// The fields emptied after adding; the action stays.
    static Editor afterAdding(Editor editor);
};

}  // namespace vexo
