#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <QColor>
#include <QWidget>

#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPopoverUIState.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPresenter.hpp"

class QLabel;
class QStackedLayout;

namespace vexo {

class VexoActivityIndicator;
class VexoAppBudgetEditorBlock;
class VexoAppBudgetSummaryBlock;
class VexoClipboard;
class VexoCreditsAccountStore;
class VexoCreditsAuthBlock;
class VexoCreditsButton;
class VexoPlainSymbolButton;

/// The compact, dark, 352-point panel of the shared credits account: health, balance, this
/// application's spending with the cap editor, portal, refresh and sign-out buttons and the
/// sign-in controls; signed out, the explanation with the sign-in controls and the portal
/// buttons; the store's last error at the bottom. Everything is read from and sent to the
/// store, which must outlive the popover. Each time it is shown it refreshes a stale account, and
/// hidden it calls that refresh off (the refresh button's own refresh runs on).
class VexoCreditsWalletPopover : public QWidget {
public:
    /// No language: follow the interface language. No clipboard or opener: the desktop's.
    VexoCreditsWalletPopover(VexoCreditsAccountStore& store, const QColor& accentColor,
                             std::optional<VexoLanguage> language, std::shared_ptr<VexoClipboard> clipboard = {},
                             VexoURLOpener::Open openURL = {}, QWidget* parent = nullptr);
    ~VexoCreditsWalletPopover() override;

    /// The language of this render: the override, else the interface language now.
    VexoLanguage resolvedLanguage() const;
    const VexoCreditsWalletPresenter::Model& model() const { return model_; }
    VexoCreditsWalletPopoverUIState& uiState() { return uiState_; }

    QWidget* signedInPart() const { return signedIn_; }
    QWidget* signedOutPart() const { return signedOut_; }
    QWidget* errorBox() const { return errorBox_; }
    QLabel* errorText() const { return errorText_; }
    QLabel* creditsLabel() const { return credits_; }
    QLabel* dollarsLabel() const { return dollars_; }
    QLabel* emailLabel() const { return email_; }
    QLabel* heldLabel() const { return held_; }
    QLabel* explanationLabel() const { return explanation_; }
    VexoPlainSymbolButton* headerRefreshButton() const { return headerRefresh_; }
    VexoActivityIndicator* headerSpinner() const { return headerSpinner_; }
    VexoCreditsButton* refreshButton() const { return refresh_; }
    VexoCreditsButton* signOutButton() const { return signOut_; }
    VexoCreditsButton* topUpButton() const { return topUpIn_; }
    VexoCreditsButton* portalButton() const { return portalIn_; }
    VexoCreditsButton* signedOutTopUpButton() const { return topUpOut_; }
    VexoCreditsButton* signedOutPortalButton() const { return portalOut_; }
    VexoAppBudgetSummaryBlock* summaryBlock() const { return summary_; }
    VexoAppBudgetEditorBlock* editorBlock() const { return editor_; }
    VexoCreditsAuthBlock* signedInAuthBlock() const { return authIn_; }
    VexoCreditsAuthBlock* signedOutAuthBlock() const { return authOut_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshAccount();

    VexoCreditsAccountStore& store_;
    QColor accentColor_;
    std::optional<VexoLanguage> languageOverride_;
    VexoCreditsWalletPopoverUIState uiState_;
    VexoCreditsWalletPresenter::Model model_;
    std::size_t observer_ = 0;
    /// The account refresh this appearance started, called off when the popover goes away.
    std::uint64_t appearanceRefresh_ = 0;

    QWidget* healthDot_;
    QLabel* title_;
    VexoPlainSymbolButton* headerRefresh_;
    VexoActivityIndicator* headerSpinner_;

    QWidget* signedIn_;
    QLabel* credits_;
    QLabel* dollars_;
    QLabel* email_;
    QLabel* held_;
    VexoAppBudgetSummaryBlock* summary_;
    VexoAppBudgetEditorBlock* editor_;
    VexoCreditsButton* topUpIn_;
    VexoCreditsButton* portalIn_;
    VexoCreditsButton* refresh_;
    VexoCreditsButton* signOut_;
    VexoCreditsAuthBlock* authIn_;

    QWidget* signedOut_;
    QLabel* explanation_;
    VexoCreditsAuthBlock* authOut_;
    VexoCreditsButton* topUpOut_;
    VexoCreditsButton* portalOut_;

    QWidget* errorBox_;
    QLabel* errorText_;
};

}  // namespace vexo
