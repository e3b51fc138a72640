/*
 * Builds a collapsible section that lets the user pick an AI provider: an intro with an optional
 * connect button, three provider tiles, an API-key part and a credits part, all inside a
 * disclosure card. The constructor wires every control straight to the card: provider selection,
 * key save and clear, connect, and the UI-state setters. None of these handlers updates this
 * widget; the texts, looks and visibility change only when `refresh` reads the card's config and
 * UI state. While the section is collapsed, `refresh` updates only the disclosure's title and
 * expanded state. The key part shows only for the OpenAI provider and the credits part only for
 * Morvane credits; local Ollama shows neither.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIOwnKeySection.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountManager.hpp"
#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIDisclosureCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIWrappedText.hpp"
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"
#include "VexoKit/UI/Panels/VexoSymbolLabel.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

/// Disabled buttons are drawn at half strength.
void showEnabled(QWidget& button, bool enabled) {
    // Enabling removes only an opacity effect. Disabling installs a half-opacity effect once,
    // owned by the button, so repeated calls never stack effects; `setGraphicsEffect` deletes any
    // other effect it replaces.
    button.setEnabled(enabled);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect());
    if (enabled) {
        if (effect) button.setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&button);
        effect->setOpacity(0.5);
        button.setGraphicsEffect(effect);
    }
}

QWidget* divider() {
    // A one-pixel-high panel in the subtle border colour, used as a horizontal rule.
    auto* line = new VexoRoundedPanel(VexoGlassTokens::borderSubtle(), 0);
    line->setFixedHeight(1);
    return line;
}

void setSymbol(QLabel& label, const QString& name, double points, const QColor& color) {
    // The side is one pixel over the font's pixel size for `points`. The pixmap is rendered at the
    // label's device pixel ratio, and the label is fixed to that side so icons line up whichever
    // symbol they show.
    const int side = VexoFonts::pixelSize(points) + 1;
    label.setPixmap(VexoSymbolIcons::pixmap(name, side, color, label.devicePixelRatioF()));
    label.setFixedSize(side, side);
}

}  // namespace

VexoAIOwnKeySection::VexoAIOwnKeySection(VexoAIUnifiedSettingsCard& card, QWidget* parent)
    : QWidget(parent), card_(card) {
    // This content widget is handed to the disclosure card further down, not added to this
    // widget's own layout.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(11);

    auto* intro = new QHBoxLayout;
    intro->setSpacing(8);
    intro_ = new VexoAIWrappedText(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary(), 0);
    intro->addWidget(intro_, 1, Qt::AlignVCenter);
    // The connect button exists only when the card offers it; otherwise `connect_` stays null, and
    // both `refresh` and `connectButton` rely on that.
    if (card.hasConnectVexoSage()) {
        connect_ = new VexoGlassSymbolButton("bolt.fill", QString(), VexoFonts::system(11.5, QFont::DemiBold));
        QObject::connect(connect_, &QAbstractButton::clicked, this, [this] { card_.connectVexoSage(); });
        intro->addWidget(connect_, 0, Qt::AlignVCenter);
    }
    stack->addLayout(intro);

    auto* tileRow = new QHBoxLayout;
    tileRow->setSpacing(8);
    // This order fixes the tiles from left to right, and the loop bound of 3 matches the size of
    // `tiles_`.
    const VexoAIProvider providers[] = {VexoAIProvider::morvaneCredits, VexoAIProvider::openAI, VexoAIProvider::ollamaLocal};
    for (std::size_t i = 0; i < 3; ++i) {
        Tile tile;
        tile.provider = providers[i];
        // The tile button owns the layout; children added to it become transparent to the mouse
        // through the tile's `childEvent`, so a click on a label reaches the button.
        tile.button = new VexoAITileButton;
        auto* column = new QVBoxLayout(tile.button);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        tile.icon = new QLabel;
        tile.check = new QLabel;
        top->addWidget(tile.icon);
        top->addStretch(1);
        top->addWidget(tile.check);
        column->addLayout(top);
        tile.title = VexoPanelText::label(QString(), VexoFonts::system(12, QFont::DemiBold), VexoGlassTokens::textPrimary());
        tile.subtitle = VexoPanelText::label(QString(), VexoFonts::system(10.5), VexoGlassTokens::textSecondary());
        column->addWidget(tile.title);
        column->addWidget(tile.subtitle);
        // The provider is copied into the handler, so each tile selects its own provider.
        const auto provider = tile.provider;
        QObject::connect(tile.button, &QAbstractButton::clicked, this, [this, provider] { card_.selectProvider(provider); });
        tileRow->addWidget(tile.button, 1);
        // The array holds a copy of the struct, which carries only the provider and widget
        // pointers.
        tiles_[i] = tile;
    }
    stack->addLayout(tileRow);

    // The own key: header, field with its buttons, and the last message.
    keyPart_ = new QWidget;
    auto* keyStack = new QVBoxLayout(keyPart_);
    keyStack->setContentsMargins(0, 0, 0, 0);
    keyStack->setSpacing(11);
    keyStack->addWidget(divider());
    auto* keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(6);
    auto* headerRow = new QHBoxLayout;
    keyHeader_ = VexoPanelText::label(QString(), VexoFonts::system(11.5, QFont::DemiBold), VexoGlassTokens::textSecondary());
    saved_ = new VexoSymbolLabel("checkmark.shield.fill", QString(), VexoFonts::system(11, QFont::Medium),
                                 VexoGlassTokens::success());
    headerRow->addWidget(keyHeader_);
    headerRow->addStretch(1);
    headerRow->addWidget(saved_);
    keyColumn->addLayout(headerRow);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    keyField_ = new VexoGlassInputField(9, 10, 7);
    // Password echo hides the key as it is typed.
    keyField_->setEchoMode(QLineEdit::Password);
    keyField_->setFont(VexoFonts::system(12.5));
    // `textEdited` fires only on user edits, not on `setText`, so `refresh` writing the stored
    // input back into the field does not loop into `setAPIKeyInput`.
    QObject::connect(keyField_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { card_.uiState().setAPIKeyInput(text.toStdString()); });
    // Both buttons start without text; `refresh` sets their labels.
    save_ = new VexoStyledButton(QString(), std::make_unique<VexoPrimaryButtonStyle>());
    clear_ = new VexoStyledButton(QString(), std::make_unique<VexoGlassButtonStyle>(false));
    QObject::connect(save_, &QAbstractButton::clicked, this, [this] { card_.saveAPIKey(); });
    QObject::connect(clear_, &QAbstractButton::clicked, this, [this] { card_.clearAPIKey(); });
    fieldRow->addWidget(keyField_, 1);
    fieldRow->addWidget(save_);
    fieldRow->addWidget(clear_);
    keyColumn->addLayout(fieldRow);
    feedback_ = VexoPanelText::label(QString(), VexoFonts::system(11), VexoGlassTokens::success());
    keyColumn->addWidget(feedback_);
    keyStack->addLayout(keyColumn);
    stack->addWidget(keyPart_);

    // The credits provider: a line on the account.
    creditsPart_ = new QWidget;
    auto* creditsRow = new QHBoxLayout(creditsPart_);
    creditsRow->setContentsMargins(0, 0, 0, 0);
    creditsRow->setSpacing(6);
    creditsIcon_ = new QLabel;
    creditsText_ = new VexoAIWrappedText(QString(), VexoFonts::system(11.5), VexoGlassTokens::textSecondary(), 0);
    creditsRow->addWidget(creditsIcon_, 0, Qt::AlignVCenter);
    creditsRow->addWidget(creditsText_, 1, Qt::AlignVCenter);
    stack->addWidget(creditsPart_);

    // The toggle only flips `showOwnKeySection` in the UI state; the card opens or closes through
    // `setExpanded` in the next `refresh`.
    disclosure_ = new VexoAIDisclosureCard(content, [this] {
        card_.uiState().setShowOwnKeySection(!card_.uiState().showOwnKeySection());
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(disclosure_);
}

// A linear search over the three tiles; it returns null for a provider that has no tile.
VexoAITileButton* VexoAIOwnKeySection::providerTile(VexoAIProvider provider) const {
    for (const auto& tile : tiles_) {
        if (tile.provider == provider) return tile.button;
    }
    return nullptr;
}

void VexoAIOwnKeySection::refresh() {
    auto& state = card_.uiState();
    // The title and expanded state are set before the early return, so the collapsed card still
    // shows its heading.
    disclosure_->setTitle(card_.t("Use my own API key / provider (Optional)",
                                  "Kendi API anahtarımı kullanmak istiyorum (İsteğe bağlı)"));
    disclosure_->setExpanded(state.showOwnKeySection());
    // Collapsed: the tiles, key and credits parts keep whatever the last expanded `refresh` left
    // in them.
    if (!state.showOwnKeySection()) return;

    intro_->setText(card_.t("Choose whether to use Morvane Credits, your own API key, or local Ollama.",
                            "Morvane kredisi yerine kendi API anahtarınızı veya yerel Ollama motorunu seçebilirsiniz."));
    if (connect_) connect_->setTitle(card_.t("Connect VexoSage", "VexoSage Bağla"));

    // The config is copied once per refresh, so every tile is compared against the same provider.
    const VexoAIConfig config = card_.config();
    const QColor accent = card_.accentColor();
    for (auto& tile : tiles_) {
        // At most one tile is selected: the one whose provider equals the configured provider.
        const bool selected = config.provider == tile.provider;
        QString title;
        QString subtitle;
        QString icon;
        switch (tile.provider) {
            case VexoAIProvider::morvaneCredits:
                title = card_.t("Morvane Credits", "Morvane Kredisi");
                subtitle = qt(VexoCreditsAccountManager::portalHost());
                icon = QStringLiteral("sparkles");
                break;
            case VexoAIProvider::openAI:
                title = card_.t("Own API Key", "Kendi Anahtarım");
                subtitle = card_.t("OpenAI / Compatible", "OpenAI / Uyumlu");
                icon = QStringLiteral("key.fill");
                break;
            case VexoAIProvider::ollamaLocal:
                title = card_.t("Local Ollama", "Yerel Ollama");
                subtitle = card_.t("Free · Offline", "Ücretsiz · Çevrimdışı");
                icon = QStringLiteral("desktopcomputer");
                break;
        }
        // The tile's icon takes the accent when selected and the secondary text colour otherwise.
        setSymbol(*tile.icon, icon, 12, selected ? accent : VexoGlassTokens::textSecondary());
        if (selected) {
            setSymbol(*tile.check, QStringLiteral("checkmark.circle.fill"), 12, accent);
        } else {
            // An unselected tile's check pixmap is cleared as well as hidden.
            tile.check->clear();
        }
        tile.check->setVisible(selected);
        tile.title->setText(title);
        tile.subtitle->setText(subtitle);
        tile.button->setAccessibleName(title);
        // A selected tile gets the raised surface and an accent edge at 0.85 opacity; the corner
        // radius is always 10.
        tile.button->setLook(selected ? VexoGlassTokens::surface3() : VexoGlassTokens::surface1(),
                             selected ? VexoPanelText::withOpacity(accent, 0.85) : VexoGlassTokens::borderSubtle(), 10);
    }

    const bool ownKey = config.provider == VexoAIProvider::openAI;
    const bool credits = config.provider == VexoAIProvider::morvaneCredits;
    // Exactly one of these parts is visible for credits or own key, and neither for local Ollama.
    keyPart_->setVisible(ownKey);
    creditsPart_->setVisible(credits);
    if (ownKey) {
        const bool saved = card_.hasSavedAPIKey();
        keyHeader_->setText(card_.t("API Key (macOS Keychain)", "API Anahtarı (macOS Keychain)"));
        saved_->setTitle(card_.t("Saved securely", "Güvenle kayıtlı"));
        saved_->setVisible(saved);
        // The placeholder says a key is already saved, or shows a key-like sample when none is.
        keyField_->setPlaceholderText(saved ? card_.t("Saved in Keychain — enter a new key to replace…",
                                                      "Keychain'de kayıtlı — değiştirmek için yeni anahtar girin…")
                                            : QStringLiteral("sk-…"));
        const QString input = qt(state.apiKeyInput());
        // The text is set only when it differs, because `setText` moves the cursor to the end and
        // clears the undo history on every call.
        if (keyField_->text() != input) keyField_->setText(input);
        save_->setText(card_.t("Save Key", "Kaydet"));
        // The labels may have changed language, so the layout must ask for the new size hints.
        save_->updateGeometry();
        // Save is enabled only when the trimmed input is non-empty; for example, "   " leaves it
        // disabled at half opacity.
        showEnabled(*save_, !UnicodeText::trimWhitespaceAndNewlines(state.apiKeyInput()).empty());
        clear_->setText(card_.t("Clear", "Temizle"));
        clear_->updateGeometry();
        // Clear is shown only when a key is saved and the card offers clearing.
        clear_->setVisible(saved && card_.hasClearAPIKey());
        // An absent feedback message empties and hides the label, so no blank line is left.
        feedback_->setText(state.apiKeyFeedback() ? qt(*state.apiKeyFeedback()) : QString());
        feedback_->setVisible(state.apiKeyFeedback().has_value());
    }
    if (credits) {
        // Signed in shows a success seal; signed out shows an info symbol in the accent with a
        // prompt to sign in.
        const bool signedIn = card_.creditsStore().isSignedIn();
        setSymbol(*creditsIcon_, signedIn ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("info.circle"), 12,
                  signedIn ? VexoGlassTokens::success() : accent);
        creditsText_->setText(signedIn ? card_.t("Connected automatically with your Morvane account.",
                                                 "Morvane hesabınızla otomatik olarak çalışır.")
                                       : card_.t("Sign in to Morvane above — no separate API key needed.",
                                                 "Yukarıdan Morvane hesabınıza giriş yapın — ayrıca API anahtarı gerekmez."));
    }
}

}  // namespace vexo
