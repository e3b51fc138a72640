/*
 * Builds and refreshes the account section of the AI settings card, which shows either a signed-in
 * panel or a signed-out offer. The constructor lays out a header, both panels and an error slot
 * inside a glass card, and connects each button to the credits store or the UI state. refresh
 * reads the store and the card's language, chooses the visible panel and header control, and sets
 * every text. It creates the summary once, and it creates or deletes the budget editor, sign-in
 * block and error box as they are needed.
 */
#include "VexoKit/UI/AIAndCredits/VexoAICreditsSection.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICapsule.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIWrappedText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

VexoAICreditsSection::VexoAICreditsSection(VexoAIUnifiedSettingsCard& card, QWidget* parent)
    : QWidget(parent), card_(card) {
    // Everything sits on inner, which the glass card wraps at the end of the constructor.
    auto* inner = new QWidget;
    stack_ = new QVBoxLayout(inner);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(12);

    // Header: health dot, title, and the refresh button or the "Not connected" badge.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    dot_ = new VexoColorDot(9);
    dot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_ = VexoPanelText::label(QString(), VexoFonts::system(13.5, QFont::Bold), VexoGlassTokens::textPrimary());
    // The badge and the refresh button share the header's right end; refresh shows exactly one of
    // them.
    badge_ = new VexoAICapsule(QString(), VexoFonts::system(11, QFont::Medium), VexoGlassTokens::textSecondary(),
                               VexoGlassTokens::surface2(), std::nullopt, 9, 3);
    refresh_ = new VexoCreditsButton(VexoCreditsButton::Kind::glass, QString());
    refresh_->setSymbol(QStringLiteral("arrow.clockwise"));
    refresh_->setLabelFont(VexoFonts::system(11.5, QFont::Medium));
    QObject::connect(refresh_, &QAbstractButton::clicked, this, [this] { card_.creditsStore().refresh(); });
    header->addWidget(dot_, 0, Qt::AlignVCenter);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(refresh_, 0, Qt::AlignVCenter);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    stack_->addLayout(header);

    // Signed in: balance row, spending summary, the limits row and the editor.
    signedIn_ = new QWidget;
    auto* body = new QVBoxLayout(signedIn_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    auto* balanceRow = new QHBoxLayout;
    balanceRow->setSpacing(12);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(3);
    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(8);
    balance_ = VexoPanelText::label(QString(), VexoFonts::monospacedDigit(21, QFont::Bold), VexoGlassTokens::textPrimary());
    dollars_ = VexoPanelText::label(QString(), VexoFonts::monospacedDigit(12), VexoGlassTokens::textSecondary());
    amounts->addWidget(balance_, 0, Qt::AlignBaseline);
    amounts->addWidget(dollars_, 0, Qt::AlignBaseline);
    amounts->addStretch(1);
    figures->addLayout(amounts);
    email_ = VexoPanelText::label(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary());
    figures->addWidget(email_);
    balanceRow->addLayout(figures, 1);
    auto* buttons = new QWidget;
    // The flow layout lets the three account buttons wrap onto further lines when the row is
    // narrow.
    auto* flow = new VexoFlowLayout(6, 6, buttons);
    topUp_ = new VexoCreditsButton(VexoCreditsButton::Kind::primary, QString());
    spending_ = new VexoCreditsButton(VexoCreditsButton::Kind::glass, QString());
    signOut_ = new VexoCreditsButton(VexoCreditsButton::Kind::glass, QString());
    flow->addWidget(topUp_);
    flow->addWidget(spending_);
    flow->addWidget(signOut_);
    QObject::connect(topUp_, &QAbstractButton::clicked, this,
                     [this] { card_.creditsStore().openTopUpPage(card_.language()); });
    QObject::connect(spending_, &QAbstractButton::clicked, this,
                     [this] { card_.creditsStore().openBudgetsPage(card_.language()); });
    QObject::connect(signOut_, &QAbstractButton::clicked, this, [this] { card_.creditsStore().signOut(); });
    balanceRow->addWidget(buttons, 0, Qt::AlignVCenter);
    body->addLayout(balanceRow);

    // The divider is present from the start; refresh adds the summary block below it.
    summaryPart_ = new QWidget;
    summaryLayout_ = new QVBoxLayout(summaryPart_);
    summaryLayout_->setContentsMargins(0, 0, 0, 0);
    summaryLayout_->setSpacing(12);
    summaryLayout_->addWidget(VexoCreditsViewParts::divider());
    body->addWidget(summaryPart_);

    limitsRow_ = new VexoCreditsDisclosureRow(
        {9.5, VexoGlassTokens::textMuted(), VexoFonts::system(11.5, QFont::Medium), VexoGlassTokens::textSecondary(), 5},
        QString());
    // A click only flips the UI flag; refresh then opens or closes the row and builds or drops the
    // editor.
    QObject::connect(limitsRow_, &QAbstractButton::clicked, this, [this] {
        card_.uiState().setShowBudgetEditor(!card_.uiState().showBudgetEditor());
    });
    body->addWidget(limitsRow_);
    // An empty slot for the editor that refresh fills; the sign-in and error slots below work the
    // same way.
    editorLayout_ = new QVBoxLayout;
    editorLayout_->setContentsMargins(0, 0, 0, 0);
    body->addLayout(editorLayout_);
    stack_->addWidget(signedIn_);

    // Signed out: the offer and the sign-in block.
    signedOut_ = new QWidget;
    auto* out = new QVBoxLayout(signedOut_);
    out->setContentsMargins(0, 0, 0, 0);
    out->setSpacing(12);
    offer_ = new VexoAIWrappedText(QString(), VexoFonts::system(12), VexoGlassTokens::textSecondary(), 0);
    out->addWidget(offer_);
    authLayout_ = new QVBoxLayout;
    authLayout_->setContentsMargins(0, 0, 0, 0);
    out->addLayout(authLayout_);
    stack_->addWidget(signedOut_);

    errorLayout_ = new QVBoxLayout;
    errorLayout_->setContentsMargins(0, 0, 0, 0);
    stack_->addLayout(errorLayout_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new VexoGlassCard(16, 14, inner));
}

// health only chooses the dot's colour; everything else comes from the store.
void VexoAICreditsSection::refresh(VexoCreditsHealthStatus health) {
    auto& store = card_.creditsStore();
    const auto language = card_.language();
    healthColor_ = card_.tintColor(VexoAIUnifiedSettingsPresenter::healthTint(health));
    dot_->setColor(healthColor_);
    title_->setText(card_.t("1. Morvane Account (Easiest Way)", "1. Morvane Hesabı (En Kolay Yol)"));

    const bool signedIn = store.isSignedIn();
    refresh_->setVisible(signedIn);
    badge_->setVisible(!signedIn);
    badge_->setText(card_.t("Not connected", "Bağlı değil"));
    // While the store refreshes, the label is cleared and the button is busy and disabled; all
    // three are set on every call.
    refresh_->setLabel(store.isRefreshing() ? QString() : card_.t("Refresh", "Yenile"));
    refresh_->setBusy(store.isRefreshing());
    refresh_->setEnabled(!store.isRefreshing());

    const auto& profile = store.profile();
    // When signed in but with no profile loaded yet, the signed-out panel and the sign-in block
    // still show.
    const bool showsAccount = signedIn && profile.has_value();
    signedIn_->setVisible(showsAccount);
    signedOut_->setVisible(!showsAccount);
    if (showsAccount) {
        balance_->setText(qt(VexoAIUnifiedSettingsPresenter::balanceText(*profile, language)));
        dollars_->setText(qt(VexoAIUnifiedSettingsPresenter::dollarText(*profile)));
        // A missing or empty email hides the line instead of leaving a blank row.
        const bool hasEmail = profile->email && !profile->email->empty();
        email_->setVisible(hasEmail);
        email_->setText(hasEmail ? qt(*profile->email) : QString());
        topUp_->setLabel(card_.t("Top Up ↗", "Kredi Yükle ↗"));
        spending_->setLabel(card_.t("Spending ↗", "Harcama Özeti ↗"));
        signOut_->setLabel(card_.t("Sign Out", "Çıkış"));

        const auto budget = store.currentAppBudget();
        const auto warnings = store.budgetWarnings();
        // The summary shows when there are warnings or a budget. Its block is built once and
        // afterwards only updated; it is hidden with summaryPart_, never removed.
        const bool showsSummary = !warnings.empty() || budget.has_value();
        summaryPart_->setVisible(showsSummary);
        if (showsSummary) {
            if (!summary_) {
                summary_ = new VexoAppBudgetSummaryBlock(store.currentAppName(), budget, warnings, language);
                summaryLayout_->addWidget(summary_);
            } else {
                summary_->setInputs(store.currentAppName(), budget, warnings, language);
            }
        }
        const bool editorOpen = card_.uiState().showBudgetEditor();
        limitsRow_->setTitle(card_.t("Spending limits & low-balance alerts", "Harcama limiti ve düşük bakiye uyarısı"));
        limitsRow_->setOpen(editorOpen);
        // The editor exists only while the row is open: it is built on open and removed on close,
        // so its inputs start fresh each time.
        if (editorOpen && !editor_) {
            editor_ = new VexoAppBudgetEditorBlock(store, language);
            editorLayout_->addWidget(editor_);
        } else if (!editorOpen && editor_) {
            editorLayout_->removeWidget(editor_);
            // deleteLater defers destruction to the event loop instead of freeing the widget at
            // once.
            editor_->deleteLater();
            editor_ = nullptr;
        }
        // The language reaches an existing editor here, since the editor is built with it only
        // once.
        if (editor_) editor_->setLanguage(language);
    } else if (editor_) {
        // The editor keeps its own state only while it is shown.
        editorLayout_->removeWidget(editor_);
        editor_->deleteLater();
        editor_ = nullptr;
    }
    offer_->setText(card_.t(
        "Use all AI models right away with one account — no API keys or technical setup needed.",
        "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen kullanın."));
    // The sign-in block keeps its own state only while it is shown.
    if (!showsAccount && !auth_) {
        auth_ = new VexoCreditsAuthBlock(store, card_.accentColor(), language, false);
        authLayout_->addWidget(auth_);
    } else if (showsAccount && auth_) {
        authLayout_->removeWidget(auth_);
        auth_->deleteLater();
        auth_ = nullptr;
    }
    // As with the editor, an existing sign-in block gets the current language on every refresh.
    if (auth_) auth_->setLanguage(language);

    // A missing error counts as empty text.
    const QString error = store.lastError() ? qt(*store.lastError()) : QString();
    // The box is rebuilt only when the text changed or when the box's presence disagrees with the
    // text, so an unchanged error keeps its widget across refreshes.
    if (error != errorText_ || (error_ == nullptr) != error.isEmpty()) {
        errorText_ = error;
        if (error_) {
            errorLayout_->removeWidget(error_);
            error_->deleteLater();
            error_ = nullptr;
        }
        if (!error.isEmpty()) {
            // The error sits in a box tinted with the danger colour at 16 percent opacity, padded
            // 9 points on each side.
            auto* box = new VexoCreditsTintedBox(VexoCreditsViewParts::withOpacity(VexoGlassTokens::danger(), 0.16), 8);
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(9, 9, 9, 9);
            layout->addWidget(VexoCreditsViewParts::errorRow(error, 11.5));
            error_ = box;
            errorLayout_->addWidget(error_);
        }
    }
}

}  // namespace vexo
