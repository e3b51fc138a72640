/*
 * Builds and drives the collapsible editor for the app's daily and monthly caps. The constructor
 * lays out the header, a tinted panel with two captioned fields, a message label and the Save and
 * Clear buttons. It wires user edits into `state_` and observes the store. `toggle` loads the
 * store's cap into `state_` and the fields. `saveCaps` and `clearCaps` call the store
 * asynchronously, and their completions are guarded by the weak `alive_` token. `refresh` shows
 * `state_` plus the store's busy flag and cap, but never rewrites the field texts; `fillFields`
 * does that.
 */
#include "VexoKit/UI/AIAndCredits/VexoAppBudgetEditorBlock.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using Parts = VexoCreditsViewParts;

// Stacks a caption 3 px above its field with no margins; the column is unparented until the layout
// adds it.
QWidget* fieldColumn(QLabel* caption, QWidget* field) {
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(caption);
    layout->addWidget(field);
    return column;
}

}  // namespace

VexoAppBudgetEditorBlock::VexoAppBudgetEditorBlock(VexoCreditsAccountStore& store, VexoLanguage language,
                                                   QWidget* parent)
    : QWidget(parent),
      store_(store),
      language_(language),
      header_(new VexoCreditsDisclosureRow({10, VexoGlassTokens::textSecondary(), VexoFonts::system(11.5, QFont::DemiBold),
                                            VexoGlassTokens::textPrimary(), 6},
                                           QString())),
      panel_(new VexoCreditsTintedBox(VexoGlassTokens::surface1(), 10, VexoGlassTokens::borderSubtle())),
      dailyCaption_(Parts::text(QString(), VexoFonts::system(10.5, QFont::Medium), VexoGlassTokens::textSecondary())),
      monthlyCaption_(Parts::text(QString(), VexoFonts::system(10.5, QFont::Medium), VexoGlassTokens::textSecondary())),
      dailyField_(new VexoGlassInputField(8, 8, 5)),
      monthlyField_(new VexoGlassInputField(8, 8, 5)),
      message_(Parts::text(QString(), VexoFonts::system(11), VexoGlassTokens::danger(), true)),
      save_(new VexoCreditsButton(VexoCreditsButton::Kind::primary, QString())),
      clear_(new VexoCreditsButton(VexoCreditsButton::Kind::glass, QString())) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(header_);
    stack->addWidget(panel_);

    auto* panelStack = new QVBoxLayout(panel_);
    panelStack->setContentsMargins(10, 10, 10, 10);
    panelStack->setSpacing(8);
    auto* fields = new QHBoxLayout();
    fields->setSpacing(8);
    // Both columns get stretch 1, so the two fields share the width equally.
    fields->addWidget(fieldColumn(dailyCaption_, dailyField_), 1);
    fields->addWidget(fieldColumn(monthlyCaption_, monthlyField_), 1);
    panelStack->addLayout(fields);
    panelStack->addWidget(message_);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    save_->setItemSpacing(5);
    buttons->addWidget(save_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    panelStack->addLayout(buttons);

    // The object names let the fields be looked up by name.
    dailyField_->setObjectName("dailyLimit");
    monthlyField_->setObjectName("monthlyLimit");
    connect(header_, &QAbstractButton::clicked, this, [this] { toggle(); });
    // `textEdited` fires only for user typing, not for `setText`, so `fillFields` does not echo
    // back into `state_`; the state holds the raw text until Save parses it.
    connect(dailyField_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.dailyLimitText = text.toStdString(); });
    connect(monthlyField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.monthlyLimitText = text.toStdString(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { saveCaps(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { clearCaps(); });

    // Only busy-flag and profile changes repaint; any other store property is ignored. The
    // returned id is kept for removal in the destructor.
    observer_ = store_.addObserver([this](VexoCreditsAccountStore::Property property) {
        if (property == VexoCreditsAccountStore::Property::isSavingBudget ||
            property == VexoCreditsAccountStore::Property::profile) {
            refresh();
        }
    });
    // `retext` sets the labels first, then `refresh` sets the open/closed look and the button
    // states from the current store.
    retext();
    refresh();
}

// Unregisters the observer so the store cannot call `refresh` on a destroyed editor.
VexoAppBudgetEditorBlock::~VexoAppBudgetEditorBlock() { store_.removeObserver(observer_); }

QString VexoAppBudgetEditorBlock::t(const char* en, const char* tr) const {
    return QString::fromStdString(vexoText(en, tr, language_));
}

void VexoAppBudgetEditorBlock::setLanguage(VexoLanguage language) {
    if (language == language_) return;
    language_ = language;
    retext();
    // `refresh` runs as well because the header's Hide/Edit trailing text is chosen there, not in
    // `retext`.
    refresh();
}

void VexoAppBudgetEditorBlock::retext() {
    // RTL languages mirror the whole editor.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    header_->setTitle(t("App Spending Caps", "Uygulama Harcama Limitleri"));
    dailyCaption_->setText(t("Daily Cap (cr)", "Günlük Limit (kr)"));
    monthlyCaption_->setText(t("Monthly Cap (cr)", "Aylık Limit (kr)"));
    dailyField_->setPlaceholderText(t("Unlimited", "Limitsiz"));
    monthlyField_->setPlaceholderText(t("Unlimited", "Limitsiz"));
    save_->setLabel(t("Save Caps", "Limitleri Kaydet"));
    clear_->setLabel(t("Clear", "Kaldır"));
}

void VexoAppBudgetEditorBlock::refresh() {
    header_->setOpen(state_.isExpanded);
    header_->setTrailing(state_.isExpanded ? t("Hide", "Gizle") : t("Edit", "Düzenle"), VexoFonts::system(11, QFont::Medium),
                         VexoGlassTokens::textSecondary());
    panel_->setVisible(state_.isExpanded);

    // A validation error wins over a saved notice and is shown in the danger colour, while a
    // notice is shown in the success colour. With neither, the old text stays but is hidden by the
    // next line.
    if (state_.validationError) {
        message_->setText(QString::fromStdString(*state_.validationError));
        VexoPanelText::setColor(*message_, VexoGlassTokens::danger());
    } else if (state_.savedNotice) {
        message_->setText(QString::fromStdString(*state_.savedNotice));
        VexoPanelText::setColor(*message_, VexoGlassTokens::success());
    }
    message_->setVisible(state_.validationError || state_.savedNotice);

    // While the store saves, Save shows busy and both buttons are disabled, which blocks a second
    // request.
    const bool saving = store_.isSavingBudget();
    save_->setBusy(saving);
    save_->setEnabled(!saving);
    const auto budget = store_.currentAppBudget();
    // Clear appears only when the store's current budget has at least one limit.
    clear_->setVisible(budget && budget->hasAnyLimit());
    clear_->setEnabled(!saving);
}

void VexoAppBudgetEditorBlock::fillFields() {
    dailyField_->setText(QString::fromStdString(state_.dailyLimitText));
    monthlyField_->setText(QString::fromStdString(state_.monthlyLimitText));
}

void VexoAppBudgetEditorBlock::toggle() {
    // Only opening reloads: it hydrates from the store, drops the old notice and pushes the texts
    // into the fields. Closing keeps everything, so a reopened editor shows fresh store values
    // rather than half-typed text.
    if (!state_.isExpanded) {
        state_.hydrate(store_.currentAppBudget());
        state_.savedNotice.reset();
        fillFields();
    }
    // The flip comes after hydrating, so `refresh` already sees the loaded texts when the panel
    // opens.
    state_.isExpanded = !state_.isExpanded;
    refresh();
}

void VexoAppBudgetEditorBlock::saveCaps() {
    // Both messages are cleared first, so a notice from an earlier save cannot outlive a new
    // attempt.
    state_.validationError.reset();
    state_.savedNotice.reset();
    const auto daily = VexoCreditsUIFormatter::parseLimitInput(state_.dailyLimitText);
    const auto monthly = VexoCreditsUIFormatter::parseLimitInput(state_.monthlyLimitText);
    // If either field fails to parse, nothing is sent; the error is worded in the language current
    // at press time.
    if (!daily.valid || !monthly.valid) {
        state_.validationError = vexoText("Enter valid non-negative numbers (or leave blank for unlimited).",
                                          "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).", language_);
        refresh();
        return;
    }
    // This `refresh` hides the cleared message before the request goes out.
    refresh();
    // The completion holds only a weak copy of the token. Once the editor is destroyed, `alive_`
    // is released and `expired()` turns true, so the lambda returns without touching `this`. The
    // language is captured as it was at press time.
    const std::weak_ptr<int> alive = alive_;
    const VexoLanguage language = language_;
    store_.saveAppBudget(std::nullopt, daily.value, monthly.value, std::nullopt, [this, alive, language](bool saved) {
        // A failed save leaves no notice and no error; the message simply stays hidden.
        if (alive.expired() || !saved) return;
        state_.savedNotice = vexoText("App limits updated.", "Uygulama limitleri güncellendi.", language);
        refresh();
    });
}

void VexoAppBudgetEditorBlock::clearCaps() {
    const std::weak_ptr<int> alive = alive_;
    const VexoLanguage language = language_;
    // Clear sends at once without confirmation and without clearing the current message first.
    store_.deleteAppBudget(std::nullopt, [this, alive, language](bool removed) {
        if (alive.expired() || !removed) return;
        state_.dailyLimitText.clear();
        state_.monthlyLimitText.clear();
        state_.validationError.reset();
        state_.savedNotice = vexoText("Caps removed.", "Limitler kaldırıldı.", language);
        // The emptied texts must be pushed into the fields here, because `refresh` leaves the
        // fields alone.
        fillFields();
        refresh();
    });
}

}  // namespace vexo
