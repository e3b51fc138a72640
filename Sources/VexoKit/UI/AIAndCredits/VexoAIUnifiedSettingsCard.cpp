/*
 * Builds the AI settings widget as one vertical column of five section widgets, all redrawn from
 * the card's state by refreshNow. Changes from the UI state, the language revision and the two
 * stores all go through scheduleRefresh, which merges them into one zero-delay render per
 * event-loop turn and skips that render while the card is hidden. Showing the card bumps an
 * appearance counter and asks the credits store to refresh if stale. When that request completes,
 * it starts a catalogue refresh only if the counter has not moved since. Hiding or destroying the
 * card bumps the counter and cancels the request. Section edits go through setConfig to the
 * binding's setter and then schedule a render.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"

#include <utility>

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Cloud/VexoUnifiedCatalogBuilder.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIAdvancedSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAICreditsSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelBrowserSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIOwnKeySection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIQuickPicksSection.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

// uiState_ is created with the card as its Qt parent, so it is deleted with the card; it must
// exist before the sections are built, because their refreshes read it.
VexoAIUnifiedSettingsCard::VexoAIUnifiedSettingsCard(VexoAIConfigBinding config, bool hasSavedAPIKey,
                                                     SaveAPIKey onSaveAPIKey, Action onClearAPIKey,
                                                     Action onConnectVexoSage, QColor accentColor,
                                                     std::optional<VexoLanguage> language,
                                                     VexoCreditsAccountStore& creditsStore,
                                                     VexoAIModelCatalogStore& catalogStore, QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      hasSavedAPIKey_(hasSavedAPIKey),
      onSaveAPIKey_(std::move(onSaveAPIKey)),
      onClearAPIKey_(std::move(onClearAPIKey)),
      onConnectVexoSage_(std::move(onConnectVexoSage)),
      accentColor_(accentColor),
      languageOverride_(language),
      creditsStore_(creditsStore),
      catalogStore_(catalogStore),
      uiState_(new VexoAIUnifiedSettingsUIState(this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // addWidget reparents each section to the card. The trailing stretch takes any extra height,
    // so the sections stay packed at the top in this order.
    stack->setSpacing(12);
    credits_ = new VexoAICreditsSection(*this);
    quickPicks_ = new VexoAIQuickPicksSection(*this);
    browser_ = new VexoAIModelBrowserSection(*this);
    ownKey_ = new VexoAIOwnKeySection(*this);
    advanced_ = new VexoAIAdvancedSection(*this);
    stack->addWidget(credits_);
    stack->addWidget(quickPicks_);
    stack->addWidget(browser_);
    stack->addWidget(ownKey_);
    stack->addWidget(advanced_);
    stack->addStretch(1);

    // Both UI-state signals lead to scheduleRefresh, so several edits in one turn cost a single
    // render.
    QObject::connect(uiState_, &VexoAIUnifiedSettingsUIState::changed, this, [this] { scheduleRefresh(); });
    QObject::connect(uiState_, &VexoLanguageAwareUIState::languageRevisionChanged, this, [this] { scheduleRefresh(); });
    // The stores outlive the card; the observations end with it.
    creditsObserver_ = creditsStore_.addObserver([this](VexoCreditsAccountStore::Property) { scheduleRefresh(); });
    // The returned ids are what the destructor passes to removeObserver; until then these
    // callbacks may call into the card.
    catalogObserver_ = catalogStore_.addObserver([this](VexoAIModelCatalogStore::Property) { scheduleRefresh(); });
    // Renders once right away, bypassing the visibility check in scheduleRefresh, so the sections
    // hold content before the first show.
    refreshNow();
}

// Bumping appearance_ makes a completion of the account refresh that still arrives skip the
// catalogue step.
VexoAIUnifiedSettingsCard::~VexoAIUnifiedSettingsCard() {
    ++appearance_;
    creditsStore_.cancelRefresh(appearanceRefresh_);
    creditsStore_.removeObserver(creditsObserver_);
    catalogStore_.removeObserver(catalogObserver_);
}

VexoLanguage VexoAIUnifiedSettingsCard::language() const { return uiState_->resolvedLanguage(languageOverride_); }

QString VexoAIUnifiedSettingsCard::t(std::string_view en, std::string_view tr) const {
    return uiState_->text(en, tr, languageOverride_);
}

// The accent case is the host's colour from the constructor; the return after the switch covers a
// value outside the listed enumerators.
QColor VexoAIUnifiedSettingsCard::tintColor(VexoAITint tint) const {
    switch (tint) {
        case VexoAITint::success: return VexoGlassTokens::success();
        case VexoAITint::warning: return VexoGlassTokens::warning();
        case VexoAITint::danger: return VexoGlassTokens::danger();
        case VexoAITint::accentCyan: return VexoGlassTokens::accentCyan();
        case VexoAITint::accent: return accentColor_;
        case VexoAITint::textSecondary: return VexoGlassTokens::textSecondary();
        case VexoAITint::textMuted: return VexoGlassTokens::textMuted();
    }
    return VexoGlassTokens::textSecondary();
}

void VexoAIUnifiedSettingsCard::setHasSavedAPIKey(bool value) {
    // An unchanged value schedules no render.
    if (hasSavedAPIKey_ == value) return;
    hasSavedAPIKey_ = value;
    scheduleRefresh();
}

void VexoAIUnifiedSettingsCard::setConfig(const VexoAIConfig& config) {
    // Without a setter the write is dropped, but a render still follows, so the sections show
    // whatever config_.get() returns.
    if (config_.set) config_.set(config);
    scheduleRefresh();
}

void VexoAIUnifiedSettingsCard::applyModelSelection(const VexoUnifiedModelRowItem& row) {
    setConfig(VexoAIUnifiedSettingsPresenter::applyModelSelection(row, config(), catalogStore_.document()));
}

void VexoAIUnifiedSettingsCard::selectProvider(VexoAIProvider provider) {
    // The count of discovered local models only affects the filter chosen for the local provider.
    const auto choice = VexoAIUnifiedSettingsPresenter::selectProvider(provider, catalogStore_.discoveredLocalModels().size());
    setConfig(choice.config);
    // Each of these steps may schedule a refresh; the pending flag keeps them to one render.
    uiState_->setAPIKeyFeedback(std::nullopt);
    uiState_->setSelectedCategory(choice.category);
}

void VexoAIUnifiedSettingsCard::saveAPIKey() {
    // Whitespace-only input counts as blank and returns before the callback, leaving the field and
    // the message as they were.
    const std::string key(UnicodeText::trimWhitespaceAndNewlines(uiState_->apiKeyInput()));
    if (key.empty()) return;
    if (onSaveAPIKey_) onSaveAPIKey_(key);
    uiState_->setAPIKeyInput(std::string());
    // The message is translated now, so a later language switch does not change its text.
    uiState_->setAPIKeyFeedback(t("API key saved.", "API anahtarı kaydedildi.").toStdString());
}

// The field and message are reset even when no callback was given. hasSavedAPIKey_ changes only
// when the host calls setHasSavedAPIKey.
void VexoAIUnifiedSettingsCard::clearAPIKey() {
    if (onClearAPIKey_) onClearAPIKey_();
    uiState_->setAPIKeyInput(std::string());
    uiState_->setAPIKeyFeedback(t("API key removed.", "API anahtarı silindi.").toStdString());
}

void VexoAIUnifiedSettingsCard::connectVexoSage() {
    if (onConnectVexoSage_) onConnectVexoSage_();
}

void VexoAIUnifiedSettingsCard::setEndpointURL(const std::string& text) {
    // Reads the current configuration and replaces one field. The text is stored untrimmed.
    VexoAIConfig next = config();
    next.endpointURL = text;
    setConfig(next);
}

void VexoAIUnifiedSettingsCard::setModel(const std::string& text) {
    VexoAIConfig next = config();
    next.model = text;
    setConfig(next);
}

void VexoAIUnifiedSettingsCard::scheduleRefresh() {
    // The flag allows at most one queued timer. Because the timer has this card as its context, Qt
    // drops it if the card is destroyed first.
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A hidden card renders when it is shown again.
        if (!refreshPending_ || !isVisible()) return;
        refreshNow();
    });
}

void VexoAIUnifiedSettingsCard::refreshNow() {
    // The flag is cleared first, so a change raised while sections refresh schedules a fresh
    // render.
    refreshPending_ = false;
    const VexoLanguage resolved = language();
    setLayoutDirection(resolved.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    // The rows are rebuilt once per render and shared by three sections; allRows() returns this
    // list until the next render.
    allRows_ = VexoUnifiedCatalogBuilder::buildRows(catalogStore_.document(), catalogStore_.discoveredLocalModels(), resolved);
    credits_->refresh(creditsStore_.healthStatus());
    quickPicks_->refresh(allRows_);
    browser_->refresh(allRows_);
    ownKey_->refresh();
    advanced_->refresh(allRows_);
}

void VexoAIUnifiedSettingsCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each appearance gets a new number. For example, after show (1), hide (2) and show (3), a
    // completion that captured 1 does nothing.
    const std::uint64_t appearance = ++appearance_;
    // The QPointer becomes null if the card is deleted before the store calls back.
    QPointer<VexoAIUnifiedSettingsCard> self(this);
    // The account first, then the catalogue and the local servers; a card hidden meanwhile
    // starts no catalogue refresh.
    appearanceRefresh_ = creditsStore_.refreshIfStale(300, [self, appearance] {
        VexoAIUnifiedSettingsCard* card = self.data();
        if (card == nullptr || card->appearance_ != appearance) return;
        card->catalogStore_.refresh(false, true);
    });
    // Renders right away, whatever the pending flag says, and clears any render left pending while
    // hidden.
    refreshNow();
}

void VexoAIUnifiedSettingsCard::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ++appearance_;
    // std::exchange leaves 0 in appearanceRefresh_, so the destructor does not cancel the same id
    // again.
    creditsStore_.cancelRefresh(std::exchange(appearanceRefresh_, 0));
}

}  // namespace vexo
