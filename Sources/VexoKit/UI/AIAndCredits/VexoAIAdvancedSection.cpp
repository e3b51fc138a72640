/*
 * Builds the collapsible advanced section of the AI settings card and keeps it in step with the
 * card. The constructor lays out a status row with an update button, a thin divider and two
 * captioned fields, then wraps them in a disclosure card. Each control is wired straight to the
 * card: the button refreshes the catalogue store, each edit writes its text into the
 * configuration, and the disclosure flips the UI state's flag. refresh reads titles, status and
 * configuration back from the card and fills the widgets, but stops after the title and expanded
 * state while the section is collapsed.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIAdvancedSection.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoAIModelCatalogStore.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIBusyGlassButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIDisclosureCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

// Shared by both manual rows so the endpoint and model fields look alike, each with a 12-point
// monospaced font.
QLineEdit* manualField() {
    auto* field = new VexoGlassInputField(8, 9, 6);
    field->setFont(VexoFonts::monospaced(12));
    return field;
}

}  // namespace

VexoAIAdvancedSection::VexoAIAdvancedSection(VexoAIUnifiedSettingsCard& card, QWidget* parent)
    : QWidget(parent), card_(card) {
    // The content gets a widget of its own because the disclosure card takes it as the body it
    // shows or hides.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    status_ = VexoPanelText::label(QString(), VexoFonts::system(11), VexoGlassTokens::textSecondary());
    statusRow->addWidget(status_, 0, Qt::AlignVCenter);
    statusRow->addStretch(1);
    update_ = new VexoAIBusyGlassButton("arrow.triangle.2.circlepath", QString(), VexoFonts::system(12.5, QFont::Medium),
                                        5, true);
    // Both flags are handed to the catalogue store's refresh; their meaning belongs to the store.
    QObject::connect(update_, &QAbstractButton::clicked, this, [this] { card_.catalogStore().refresh(true, true); });
    statusRow->addWidget(update_, 0, Qt::AlignVCenter);
    stack->addLayout(statusRow);

    auto* line = new VexoRoundedPanel(VexoGlassTokens::borderSubtle(), 0);
    line->setFixedHeight(1);
    stack->addWidget(line);

    auto* manual = new QVBoxLayout;
    manual->setSpacing(8);
    heading_ = VexoPanelText::label(QString(), VexoFonts::system(11, QFont::DemiBold), VexoGlassTokens::textSecondary());
    manual->addWidget(heading_);
    // Builds one caption-and-field row and hands the new widgets back through the references,
    // which sets the members. The field takes all the stretch, and the caption keeps its fixed
    // width.
    const auto row = [&](QLabel*& label, QLineEdit*& field) {
        auto* layout = new QHBoxLayout;
        layout->setSpacing(10);
        // A caption longer than its 72 points (Turkish "Model Kimliği") wraps instead of being cut.
        label = VexoPanelText::label(QString(), VexoFonts::system(11.5, QFont::Medium), VexoGlassTokens::textSecondary(),
                                     VexoPanelText::Wrap::words);
        label->setFixedWidth(72);
        field = manualField();
        layout->addWidget(label, 0, Qt::AlignVCenter);
        layout->addWidget(field, 1);
        manual->addLayout(layout);
    };
    row(endpointLabel_, endpoint_);
    row(modelLabel_, model_);
    // textEdited fires only for user edits, not for setText, so refresh writing the configuration
    // back into the fields never loops into setEndpointURL or setModel.
    QObject::connect(endpoint_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { card_.setEndpointURL(text.toStdString()); });
    QObject::connect(model_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { card_.setModel(text.toStdString()); });
    stack->addLayout(manual);

    // The toggle only flips the UI state's flag; the disclosure's expanded look follows from that
    // flag in refresh.
    disclosure_ = new VexoAIDisclosureCard(content, [this] {
        card_.uiState().setShowAdvancedSettings(!card_.uiState().showAdvancedSettings());
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(disclosure_);
}

void VexoAIAdvancedSection::refresh(const std::vector<VexoUnifiedModelRowItem>& rows) {
    auto& state = card_.uiState();
    disclosure_->setTitle(card_.t("Advanced settings (Catalog sync & manual endpoint)",
                                  "Gelişmiş ayarlar (Katalog güncelleme ve özel uç nokta)"));
    disclosure_->setExpanded(state.showAdvancedSettings());
    // While collapsed, the hidden widgets keep their old texts until refresh runs with the section
    // open.
    if (!state.showAdvancedSettings()) return;

    const auto& store = card_.catalogStore();
    status_->setText(qt(VexoAIUnifiedSettingsPresenter::catalogStatusLine(
        store.document().catalogVersion, rows.size(), store.discoveredLocalModels().size(), card_.language())));
    update_->setTitle(card_.t("Update Model List", "Model Listesini Güncelle"));
    // The button is busy, and so disabled, for as long as the store syncs; updateGeometry lets the
    // layout take up a changed title width.
    update_->setBusy(store.isSyncing());
    update_->updateGeometry();

    heading_->setText(card_.t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı"));
    endpointLabel_->setText(card_.t("Endpoint", "Uç Nokta"));
    modelLabel_->setText(card_.t("Model ID", "Model Kimliği"));
    const VexoAIConfig config = card_.config();
    endpoint_->setPlaceholderText(qt(VexoAIUnifiedSettingsPresenter::endpointPlaceholder(config.provider)));
    model_->setPlaceholderText(qt(VexoAIUnifiedSettingsPresenter::modelPlaceholder(config.provider)));
    // Text is set only when it differs, so a field being typed in already matches and keeps its
    // cursor and selection.
    if (endpoint_->text() != qt(config.endpointURL)) endpoint_->setText(qt(config.endpointURL));
    if (model_->text() != qt(config.model)) model_->setText(qt(config.model));
}

}  // namespace vexo
