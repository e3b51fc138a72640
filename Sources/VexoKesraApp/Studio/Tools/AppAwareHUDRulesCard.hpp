#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/AppAwareHUDRulesPresenter.hpp"

class QLineEdit;
class QVBoxLayout;

namespace vexo {

class KesraCapsuleBadge;
class KesraPopUpButton;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class KesraSwitchToggle;
class KesraSymbolButton;
class KesraSymbolLabel;
class KesraTextLabel;

/// The app-aware HUD rules card: the feature's switch and the recommended rules, an add-rule bar
/// (a running application or a typed name, and the HUD preset or "hide" to apply), and the rules,
/// the one in force highlighted. A glass card that refreshes itself from the view model; the
/// editor fields are its own and never saved. The host places it in its page's stack.
class AppAwareHUDRulesCard : public QWidget {
public:
    explicit AppAwareHUDRulesCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~AppAwareHUDRulesCard() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    const AppAwareHUDRulesPresenter::Editor& editor() const { return editor_; }

    KesraSymbolLabel* titleLabel() const { return title_; }
    /// Shown while a rule is in force.
    KesraCapsuleBadge* inForceBadge() const { return badge_; }
    KesraSymbolButton* loadButton() const { return load_; }
    KesraSwitchToggle* autoSwitch() const { return autoSwitch_; }
    /// The running applications, read each time it opens.
    KesraPopUpButton* appMenu() const { return appMenu_; }
    QLineEdit* nameField() const { return nameField_; }
    KesraPopUpButton* actionPicker() const { return actionPicker_; }
    KesraSymbolButton* addButton() const { return add_; }
    /// Shown under the bar once the most rules are kept.
    KesraTextLabel* fullText() const { return full_; }
    KesraTextLabel* emptyText() const { return empty_; }

    struct Row;
    int rowCount() const { return shownRows_; }
    KesraSymbolButton* rowCheckButton(int row) const;
    KesraSymbolButton* rowDeleteButton(int row) const;
    const AppAwareHUDRulesPresenter::Row& rowModel(int row) const;
    /// The "ACTIVE" mark of a row.
    KesraCapsuleBadge* rowActiveMark(int row) const;
    /// The second line of a row (the bundle identifier).
    KesraTextLabel* rowIdentifierLabel(int row) const;
    KesraCapsuleBadge* rowActionCapsule(int row) const;

private:
    void refresh();
    void fillAppMenu();
    void addRule();

    KesraStudioViewModel& viewModel_;
    AppAwareHUDRulesPresenter::Editor editor_;
    std::vector<AppAwareHUDRulesPresenter::Row> rowModels_;
    int shownRows_ = 0;
    /// The running applications as the menu last listed them.
    std::vector<std::pair<std::string, std::string>> menuApplications_;
    std::vector<std::string> actionTags_;

    KesraSymbolLabel* title_;
    KesraCapsuleBadge* badge_;
    KesraTextLabel* subtitle_;
    KesraSymbolButton* load_;
    KesraSwitchToggle* autoSwitch_;
    KesraPopUpButton* appMenu_;
    QLineEdit* nameField_;
    KesraPopUpButton* actionPicker_;
    KesraSymbolButton* add_;
    KesraTextLabel* full_;
    KesraTextLabel* empty_;
    QVBoxLayout* rowsLayout_;
    std::vector<Row*> rows_;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
