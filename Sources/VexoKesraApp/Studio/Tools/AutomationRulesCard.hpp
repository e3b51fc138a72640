#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/AutomationRulesPresenter.hpp"

class QLineEdit;
class QVBoxLayout;

namespace vexo {

class KesraPopUpButton;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;
class KesraValueSlider;

/// The automation rules card: the master switch and the recommended rules, a one-line editor
/// (name, trigger, threshold, action, shortcut name) that adds a rule, the stored rules with a
/// switch and delete each, and the four newest executions. The editor fields are its own and
/// never saved; the page that holds it calls `refresh` when the view model changes.
class AutomationRulesCard : public QWidget {
public:
    explicit AutomationRulesCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~AutomationRulesCard() override;

    void refresh();
    const AutomationRulesPresenter::Editor& editor() const { return editor_; }

    KesraSymbolButton* loadButton() const { return load_; }
    KesraSwitchToggle* masterSwitch() const { return master_; }
    QLineEdit* nameField() const { return nameField_; }
    KesraPopUpButton* triggerPicker() const { return triggerPicker_; }
    KesraTextLabel* thresholdLabel() const { return thresholdText_; }
    KesraValueSlider* thresholdSlider() const { return slider_; }
    KesraPopUpButton* actionPicker() const { return actionPicker_; }
    QLineEdit* shortcutField() const { return shortcutField_; }
    KesraSymbolButton* addButton() const { return add_; }
    /// Shown under the editor once the most rules are kept.
    KesraTextLabel* fullText() const { return full_; }
    KesraTextLabel* emptyText() const { return empty_; }
    QWidget* eventsSection() const { return events_; }

    struct RuleRow;
    struct EventRow;
    int ruleCount() const { return shownRules_; }
    int eventCount() const { return shownEvents_; }
    KesraSwitchToggle* ruleSwitch(int row) const;
    KesraSymbolButton* ruleDeleteButton(int row) const;
    KesraTextLabel* ruleDescription(int row) const;

private:
    void commit();

    KesraStudioViewModel& viewModel_;
    AutomationRulesPresenter::Editor editor_;
    std::vector<UUID> ruleIDs_;
    int shownRules_ = 0;
    int shownEvents_ = 0;

    KesraSymbolLabel* title_;
    KesraTextLabel* subtitle_;
    KesraSymbolButton* load_;
    KesraSwitchToggle* master_;
    QLineEdit* nameField_;
    KesraPopUpButton* triggerPicker_;
    QWidget* threshold_;
    KesraTextLabel* thresholdText_;
    KesraValueSlider* slider_;
    KesraPopUpButton* actionPicker_;
    QLineEdit* shortcutField_;
    KesraSymbolButton* add_;
    KesraTextLabel* full_;
    KesraTextLabel* empty_;
    QVBoxLayout* rulesLayout_;
    std::vector<RuleRow*> rules_;
    QWidget* events_;
    KesraTextLabel* eventsHeading_;
    std::vector<EventRow*> eventRows_;
};

}  // namespace vexo
