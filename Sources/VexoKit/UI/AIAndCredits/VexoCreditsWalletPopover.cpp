/*
 * Builds a fixed-width panel once, in the constructor: a header, a signed-in part, a signed-out
 * part and an error box. It then fills them all from a presenter model in refresh(). refresh()
 * runs at construction, whenever the store's observer callback fires, and on each language
 * revision. Each run reads the store into an Input, keeps the resulting Model, and pushes its
 * texts, visibility and enabled states into the widgets. Buttons only forward to the store.
 * showEvent starts a staleness-gated account refresh, whose handle hideEvent and the destructor
 * cancel.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPopover.hpp"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetSummaryBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using Parts = VexoCreditsViewParts;
using ButtonKind = VexoCreditsButton::Kind;

// Used both for the outer margins of the whole stack and in the card width below.
constexpr int kPadding = 14;
constexpr qreal kCornerRadius = 12;
/// The balance card's inner width: the panel less its own and the card's padding.
constexpr int kCardContentWidth = VexoCreditsWalletPresenter::width - 2 * kPadding - 2 * 10;
// Alpha 0.97 rounded to the 0–255 scale: 0.97 × 255 + 0.5 = 247.85, which the cast truncates to
// 247.
const QColor kBackground(18, 21, 40, static_cast<int>(0.97 * 255 + 0.5));

// The column layout is installed on `owner` with no margins, so each caller sets its own margins
// and spacing.
QVBoxLayout* walletColumn(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The host starts without a parent; the column it is added to takes ownership of it and its
// buttons. refresh() later reaches these hosts through the buttons' parentWidget().
QWidget* flow(std::initializer_list<QWidget*> buttons) {
    auto* host = new QWidget();
    auto* layout = new VexoFlowLayout(7, 7, host);
    for (auto* button : buttons) layout->addWidget(button);
    return host;
}

}  // namespace

// Most children are created parentless here and reparented when added to a layout. summary_,
// editor_, authIn_, authOut_ and errorText_ start null and are set in the body, because they need
// the resolved language or the error row.
VexoCreditsWalletPopover::VexoCreditsWalletPopover(VexoCreditsAccountStore& store, const QColor& accentColor,
                                                   std::optional<VexoLanguage> language,
                                                   std::shared_ptr<VexoClipboard> clipboard,
                                                   VexoURLOpener::Open openURL, QWidget* parent)
    : QWidget(parent),
      store_(store),
      accentColor_(accentColor),
      languageOverride_(language),
      healthDot_(new VexoCreditsTintedBox(VexoGlassTokens::textMuted(), -1)),
      title_(Parts::text(QString(), VexoFonts::system(13.5, QFont::Bold), VexoGlassTokens::textPrimary())),
      headerRefresh_(new VexoPlainSymbolButton("arrow.clockwise", VexoPanelDrawing::symbolSide(12),
                                               VexoGlassTokens::textSecondary())),
      headerSpinner_(new VexoActivityIndicator(12)),
      signedIn_(new QWidget()),
      credits_(Parts::text(QString(), VexoFonts::monospacedDigit(22, QFont::Bold), VexoGlassTokens::textPrimary())),
      dollars_(Parts::text(QString(), VexoFonts::monospacedDigit(11.5), VexoGlassTokens::textSecondary())),
      email_(Parts::text(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary())),
      held_(Parts::text(QString(), VexoFonts::monospacedDigit(10.5), VexoGlassTokens::textMuted())),
      summary_(nullptr),
      editor_(nullptr),
      topUpIn_(new VexoCreditsButton(ButtonKind::primary, QString())),
      portalIn_(new VexoCreditsButton(ButtonKind::glass, QString())),
      refresh_(new VexoCreditsButton(ButtonKind::glass, QString())),
      signOut_(new VexoCreditsButton(ButtonKind::glass, QString())),
      authIn_(nullptr),
      signedOut_(new QWidget()),
      explanation_(Parts::text(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary(), true)),
      authOut_(nullptr),
      topUpOut_(new VexoCreditsButton(ButtonKind::glass, QString())),
      portalOut_(new VexoCreditsButton(ButtonKind::glass, QString())),
      errorBox_(new VexoCreditsTintedBox(Parts::withOpacity(VexoGlassTokens::danger(), 0.16), 8)),
      errorText_(nullptr) {
    // Lets the corners outside the rounded shape drawn in paintEvent stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The same width is assumed by kCardContentWidth and returned by sizeHint.
    setFixedWidth(VexoCreditsWalletPresenter::width);
    // Resolved once, only to construct the blocks; refresh() later hands them the current
    // language.
    const VexoLanguage language0 = resolvedLanguage();

    auto* stack = walletColumn(this, 12);
    stack->setContentsMargins(kPadding, kPadding, kPadding, kPadding);

    // Header.
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    healthDot_->setFixedSize(8, 8);
    header->addWidget(healthDot_);
    header->addWidget(title_);
    header->addStretch(1);
    // Hidden until refresh() sees a refresh running; then it takes the refresh button's place.
    headerSpinner_->hide();
    header->addWidget(headerSpinner_);
    header->addWidget(headerRefresh_);
    stack->addLayout(header);

    // Signed in.
    auto* in = walletColumn(signedIn_, 12);
    auto* card = new VexoCreditsTintedBox(VexoGlassTokens::surface1(), 10, VexoGlassTokens::borderSubtle());
    auto* cardStack = new QVBoxLayout(card);
    cardStack->setContentsMargins(10, 10, 10, 10);
    cardStack->setSpacing(4);
    auto* balance = new QHBoxLayout();
    balance->setSpacing(8);
    balance->addWidget(credits_, 0, Qt::AlignBaseline);
    balance->addWidget(dollars_, 0, Qt::AlignBaseline);
    balance->addStretch(1);
    cardStack->addLayout(balance);
    auto* account = new QHBoxLayout();
    account->setSpacing(6);
    account->addWidget(email_);
    account->addWidget(held_);
    account->addStretch(1);
    cardStack->addLayout(account);
    in->addWidget(card);
    // Built with the store's values now; refresh() passes fresh ones only while the signed-in
    // layout is shown.
    summary_ = new VexoAppBudgetSummaryBlock(store_.currentAppName(), store_.currentAppBudget(), store_.budgetWarnings(),
                                             language0);
    in->addWidget(summary_);
    in->addWidget(Parts::divider());
    editor_ = new VexoAppBudgetEditorBlock(store_, language0);
    in->addWidget(editor_);
    in->addWidget(Parts::divider());
    in->addWidget(flow({topUpIn_, portalIn_, refresh_, signOut_}));
    // Each layout gets its own auth block, built the same way, because only one of the two parts
    // is visible at a time.
    authIn_ = new VexoCreditsAuthBlock(store_, accentColor_, language0, true, clipboard, openURL);
    in->addWidget(authIn_);
    stack->addWidget(signedIn_);

    // Signed out.
    auto* out = walletColumn(signedOut_, 12);
    out->addWidget(explanation_);
    authOut_ = new VexoCreditsAuthBlock(store_, accentColor_, language0, true, clipboard, openURL);
    out->addWidget(authOut_);
    out->addWidget(Parts::divider());
    out->addWidget(flow({topUpOut_, portalOut_}));
    stack->addWidget(signedOut_);

    // Error.
    auto* errorLayout = new QHBoxLayout(errorBox_);
    errorLayout->setContentsMargins(8, 8, 8, 8);
    // errorText_ is found by the object name "errorText", which the error row must give its label.
    // refresh() writes the message through that pointer.
    auto* row = Parts::errorRow(QString(), 11);
    errorText_ = row->findChild<QLabel*>("errorText");
    errorLayout->addWidget(row);
    stack->addWidget(errorBox_);
    // Keeps the content at the top when the panel is taller than its content.
    stack->addStretch(1);

    // Both refresh buttons call store_.refresh() without keeping a handle, so hiding the popover
    // does not cancel them.
    connect(headerRefresh_, &QAbstractButton::clicked, this, [this] { refreshAccount(); });
    connect(refresh_, &QAbstractButton::clicked, this, [this] { refreshAccount(); });
    connect(signOut_, &QAbstractButton::clicked, this, [this] { store_.signOut(); });
    // The top-up buttons in both layouts share one action, which resolves the language at click
    // time rather than at construction.
    for (auto* button : {topUpIn_, topUpOut_}) {
        connect(button, &QAbstractButton::clicked, this, [this] { store_.openTopUpPage(resolvedLanguage()); });
    }
    for (auto* button : {portalIn_, portalOut_}) {
        connect(button, &QAbstractButton::clicked, this, [this] { store_.openBudgetsPage(resolvedLanguage()); });
    }
    // A language change re-renders every text, the layout direction and the blocks' language.
    connect(&uiState_, &VexoLanguageAwareUIState::languageRevisionChanged, this, [this] { refresh(); });
    // The token is kept so the destructor can unregister. Any property change re-renders the whole
    // popover.
    observer_ = store_.addObserver([this](VexoCreditsAccountStore::Property) { refresh(); });
    // The first render, so every widget has its text and visibility before the popover is shown.
    refresh();
}

VexoCreditsWalletPopover::~VexoCreditsWalletPopover() {
    // Unregisters first, so the store cannot call refresh() on a widget being destroyed. Then it
    // cancels the refresh started by the last show, or passes 0 when there is none.
    store_.removeObserver(observer_);
    store_.cancelRefresh(appearanceRefresh_);
}

VexoLanguage VexoCreditsWalletPopover::resolvedLanguage() const { return uiState_.resolvedLanguage(languageOverride_); }

void VexoCreditsWalletPopover::refreshAccount() { store_.refresh(); }

void VexoCreditsWalletPopover::refresh() {
    const VexoLanguage language = resolvedLanguage();
    // Mirrors the whole panel for right-to-left languages.
    setLayoutDirection(language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    VexoCreditsWalletPresenter::Input input;
    input.isSignedIn = store_.isSignedIn();
    input.profile = store_.profile();
    input.isRefreshing = store_.isRefreshing();
    input.lastError = store_.lastError();
    input.health = store_.healthStatus();
    input.language = language;
    // Stored so model() returns what was last rendered.
    model_ = VexoCreditsWalletPresenter::present(input);
    const auto& m = model_;

    // The cast holds because healthDot_ was constructed as a VexoCreditsTintedBox.
    static_cast<VexoCreditsTintedBox*>(healthDot_)->setColours(m.healthDot, std::nullopt);
    title_->setText(m.title);
    headerRefresh_->setToolTip(m.refreshTooltip);
    headerRefresh_->setAccessibleName(m.refreshTooltip);
    // While refreshing, the header button is hidden and disabled and the spinner takes its place;
    // the spinner's timer runs only while it is visible.
    headerRefresh_->setEnabled(!m.refreshing);
    headerRefresh_->setVisible(!m.refreshing);
    headerSpinner_->setVisible(m.refreshing);

    // Only the visible part's texts are updated below, so the hidden part keeps its last values.
    signedIn_->setVisible(m.signedInLayout);
    signedOut_->setVisible(!m.signedInLayout);
    if (m.signedInLayout) {
        credits_->setText(m.credits);
        dollars_->setText(m.dollars);
        held_->setText(m.held.value_or(QString()));
        held_->setVisible(m.held.has_value());
        // One line, cut in the middle when the held amount leaves it too little room.
        const int room = kCardContentWidth - (m.held ? held_->sizeHint().width() + 6 : 0);
        email_->setText(email_->fontMetrics().elidedText(m.email.value_or(QString()), Qt::ElideMiddle, std::max(room, 0)));
        email_->setVisible(m.email.has_value());
        email_->setToolTip(m.email.value_or(QString()));
        // The summary is updated only in the signed-in layout.
        summary_->setInputs(store_.currentAppName(), store_.currentAppBudget(), store_.budgetWarnings(), language);
    } else {
        explanation_->setText(m.explanation);
    }
    // The blocks in both layouts get the language, whichever part is visible.
    editor_->setLanguage(language);
    authIn_->setLanguage(language);
    authOut_->setLanguage(language);
    topUpIn_->setLabel(m.topUpTitle);
    topUpOut_->setLabel(m.topUpTitle);
    portalIn_->setLabel(m.portalTitle);
    portalOut_->setLabel(m.portalTitle);
    refresh_->setLabel(m.refreshTitle);
    refresh_->setEnabled(!m.refreshing);
    signOut_->setLabel(m.signOutTitle);

    // The label is written only when an error is present; the hidden box keeps its old text.
    errorBox_->setVisible(m.error.has_value());
    if (m.error) errorText_->setText(*m.error);
    // Button labels may have changed width, so the flow layouts and then the top layout are
    // recomputed. The popover resizes itself only when it is its own window.
    for (auto* host : {topUpIn_->parentWidget(), topUpOut_->parentWidget()}) host->layout()->invalidate();
    if (auto* top = layout()) top->activate();
    if (isWindow()) adjustSize();
}

// The width is always fixed. The height comes from heightForWidth when the layout supports it,
// since wrapping labels depend on width; otherwise it is the layout's plain size hint.
QSize VexoCreditsWalletPopover::sizeHint() const {
    const int width = VexoCreditsWalletPresenter::width;
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height();
    return {width, height};
}

void VexoCreditsWalletPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The handle is kept so that hiding or destroying the popover can cancel this refresh.
    appearanceRefresh_ = store_.refreshIfStale(300);
}

void VexoCreditsWalletPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Resetting the handle to 0 keeps the destructor from cancelling the same refresh a second
    // time.
    store_.cancelRefresh(std::exchange(appearanceRefresh_, 0));
}

void VexoCreditsWalletPopover::paintEvent(QPaintEvent*) {
    // The panel's own rounded shape: a window of its own has no frame around it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is filled first; then the border is stroked inside the same rounded
    // rectangle, so it is not clipped at the edges.
    VexoGlassShape::fill(painter, rect(), kCornerRadius, kBackground);
    VexoGlassShape::strokeInside(painter, rect(), kCornerRadius, VexoGlassTokens::borderSubtle());
}

}  // namespace vexo
