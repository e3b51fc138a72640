#pragma once

#include <QWidget>

#include "VexoKit/Cloud/VexoCreditsHealthStatus.hpp"

class QLabel;
class QVBoxLayout;

namespace vexo {

class VexoAICapsule;
class VexoColorDot;
class VexoAIUnifiedSettingsCard;
class VexoAIWrappedText;
class VexoAppBudgetEditorBlock;
class VexoAppBudgetSummaryBlock;
class VexoCreditsAuthBlock;
class VexoCreditsButton;
class VexoCreditsDisclosureRow;

/// The card's first section: the credits account. Signed out it explains the offer above the
/// sign-in block; signed in it shows the balance with its dollar value and the e-mail, the top-up,
/// spending and sign-out buttons, this application's spending and, on demand, its cap editor.
/// The header carries the health dot and the refresh button; the store's last error closes it.
class VexoAICreditsSection : public QWidget {
public:
    explicit VexoAICreditsSection(VexoAIUnifiedSettingsCard& card, QWidget* parent = nullptr);

    void refresh(VexoCreditsHealthStatus health);

    QColor healthColor() const { return healthColor_; }
    QLabel* title() const { return title_; }
    VexoAICapsule* notConnectedBadge() const { return badge_; }
    VexoCreditsButton* refreshButton() const { return refresh_; }
    QWidget* signedInBody() const { return signedIn_; }
    QWidget* signedOutBody() const { return signedOut_; }
    QLabel* balanceLabel() const { return balance_; }
    QLabel* dollarLabel() const { return dollars_; }
    QLabel* emailLabel() const { return email_; }
    VexoCreditsButton* topUpButton() const { return topUp_; }
    VexoCreditsButton* spendingButton() const { return spending_; }
    VexoCreditsButton* signOutButton() const { return signOut_; }
    QWidget* summaryPart() const { return summaryPart_; }
    VexoCreditsDisclosureRow* limitsRow() const { return limitsRow_; }
    VexoAppBudgetEditorBlock* editor() const { return editor_; }
    VexoCreditsAuthBlock* authBlock() const { return auth_; }
    QWidget* errorRow() const { return error_; }

private:

    VexoAIUnifiedSettingsCard& card_;
    QColor healthColor_;
    VexoColorDot* dot_;
    QLabel* title_;
    VexoAICapsule* badge_;
    VexoCreditsButton* refresh_;
    QVBoxLayout* stack_;
    QWidget* signedIn_;
    QLabel* balance_;
    QLabel* dollars_;
    QLabel* email_;
    VexoCreditsButton* topUp_;
    VexoCreditsButton* spending_;
    VexoCreditsButton* signOut_;
    QWidget* summaryPart_;
    QVBoxLayout* summaryLayout_;
    VexoAppBudgetSummaryBlock* summary_ = nullptr;
    VexoCreditsDisclosureRow* limitsRow_;
    QVBoxLayout* editorLayout_;
    VexoAppBudgetEditorBlock* editor_ = nullptr;
    QWidget* signedOut_;
    VexoAIWrappedText* offer_;
    QVBoxLayout* authLayout_;
    VexoCreditsAuthBlock* auth_ = nullptr;
    QVBoxLayout* errorLayout_;
    QWidget* error_ = nullptr;
    QString errorText_;
};

}  // namespace vexo
