/*
 * Shows the silicon strip as four glass cards in an adaptive grid. The constructor builds every
 * card and every pill and peripheral slot up front, then hides all four cards. setModel shows each
 * card whose part of the model is present and fills its labels. It also hides pill and peripheral
 * slots beyond the model's counts. As in the session strip, an unchanged model returns false
 * without touching any widget.
 */
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoQtText.hpp"

namespace vexo {

namespace {

using Design = KesraFontDescriptor::Design;

VexoGlassCard* glassCard(QWidget* content, QWidget* parent) {
    // Every card, like the strip itself, uses the height-for-width policy so the grid can size
    // rows from the available width.
    auto* card = new VexoGlassCard(12, 12, content, parent);
    card->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    return card;
}

/// A symbol at the body text size, as a symbol in the default font is.
KesraSymbolLabel* bodySymbol(const QString& name, QWidget* parent) {
    // The body font sizes the symbol; its colour and, for the display, its name are set later by
    // setModel.
    auto* symbol = new KesraSymbolLabel(name, {}, KesraFontDescriptor::body(), VexoGlassTokens::textPrimary(), parent);
    symbol->setTruncates(false);
    return symbol;
}

}  // namespace

OverviewSiliconStripView::OverviewSiliconStripView(QWidget* parent) : QWidget(parent) {
    // Columns are at least minimumColumnWidth (270) wide; the grid is installed directly on this
    // widget.
    auto* grid = new KesraAdaptiveGridLayout(OverviewSiliconStripPresenter::minimumColumnWidth, 12, 12, this);
    buildSilicon();
    buildWiFi();
    buildDisplay();
    buildPeripherals();
    // All cards start hidden, so nothing shows before the first setModel.
    for (QWidget* card : {static_cast<QWidget*>(siliconCard_), static_cast<QWidget*>(wifiCard_),
                          static_cast<QWidget*>(displayCard_), static_cast<QWidget*>(peripheralsCard_)}) {
        grid->addWidget(card);
        card->hide();
    }
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

void OverviewSiliconStripView::buildSilicon() {
    auto* content = new QWidget();
    auto* flow = new VexoFlowLayout(12, 8, content);
    // The title text is fixed here; only its colour follows the model's accent.
    siliconTitle_ = new KesraSymbolLabel(QStringLiteral("gauge.with.needle.fill"), QStringLiteral("Silicon Clocks"),
                                         KesraFontDescriptor::caption(QFont::Bold), VexoGlassTokens::textPrimary(), content);
    siliconTitle_->setTruncates(false);
    flow->addWidget(siliconTitle_);
    // Each slot in pills_ is built now, whatever the model later holds; setModel hides the slots
    // the model does not use.
    for (Pill& pill : pills_) {
        pill.box = new QWidget(content);
        auto* stack = new QVBoxLayout(pill.box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(1);
        pill.title = new KesraTextLabel({}, {9, QFont::Bold}, VexoGlassTokens::textMuted(), pill.box);
        pill.value = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), {}, pill.box);
        pill.maximum = new KesraTextLabel({}, {9, QFont::Normal, Design::monospaced}, VexoGlassTokens::textMuted(), pill.box);
        for (KesraTextLabel* label : {pill.title, pill.value, pill.maximum}) label->setTruncates(false);
        stack->addWidget(pill.title);
        auto* values = new QHBoxLayout();
        values->setSpacing(3);
        // The value and the smaller maximum text are bottom-aligned in one row, followed by a
        // stretch that keeps them at the leading edge.
        values->addWidget(pill.value, 0, Qt::AlignBottom);
        values->addWidget(pill.maximum, 0, Qt::AlignBottom);
        values->addStretch(1);
        stack->addLayout(values);
        // A fixed size makes the flow layout place each pill at its own size as one unit.
        pill.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(pill.box);
    }
    siliconCard_ = glassCard(content, this);
}

void OverviewSiliconStripView::buildWiFi() {
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The Wi-Fi symbol's colour carries the signal-quality state from the model.
    wifiSymbol_ = bodySymbol(QStringLiteral("wifi"), content);
    wifiBand_ = new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textSecondary(), content);
    wifiLink_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                                   VexoGlassTokens::textPrimary(), content);
    // Unlike the band line, the link line gets a minimum scale factor of 0.85.
    wifiLink_->setMinimumScaleFactor(0.85);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(1);
    lines->addWidget(wifiBand_);
    lines->addWidget(wifiLink_);
    row->addWidget(wifiSymbol_, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    wifiCard_ = glassCard(content, this);
}

void OverviewSiliconStripView::buildDisplay() {
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Starts as "display"; setModel swaps in the model's symbol name on every update.
    displaySymbol_ = bodySymbol(QStringLiteral("display"), content);
    displayName_ = new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textSecondary(), content);
    displayRefresh_ = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), {}, content);
    displayRefresh_->setTruncates(false);
    // The HDR text is warning-coloured and hidden whenever the model's display has no HDR text.
    displayHDR_ = new KesraTextLabel({}, {9.5, QFont::DemiBold, Design::monospaced}, VexoGlassTokens::warning(), content);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(1);
    lines->addWidget(displayName_);
    auto* values = new QHBoxLayout();
    values->setSpacing(6);
    values->addWidget(displayRefresh_);
    values->addWidget(displayHDR_);
    values->addStretch(1);
    lines->addLayout(values);
    row->addWidget(displaySymbol_, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    displayCard_ = glassCard(content, this);
}

void OverviewSiliconStripView::buildPeripherals() {
    auto* content = new QWidget();
    auto* flow = new VexoFlowLayout(10, 6, content);
    // Each peripheral slot is built hidden and only shown by setModel for an existing list entry.
    for (Peripheral& item : peripherals_) {
        item.box = new QWidget(content);
        auto* row = new QHBoxLayout(item.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        item.symbol = new KesraSymbolLabel(QStringLiteral("keyboard.badge.ellipsis"), {}, KesraFontDescriptor::caption(), {},
                                           item.box);
        item.symbol->setTruncates(false);
        item.name = new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::DemiBold), VexoGlassTokens::textPrimary(), item.box);
        item.name->setTruncates(false);
        item.percent = new KesraTextLabel({}, KesraFontDescriptor::caption2(QFont::Bold, Design::monospacedDigits), {}, item.box);
        item.percent->setTruncates(false);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(0);
        lines->addWidget(item.name);
        lines->addWidget(item.percent);
        row->addWidget(item.symbol, 0, Qt::AlignVCenter);
        row->addLayout(lines);
        item.box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(item.box);
        item.box->hide();
    }
    peripheralsCard_ = glassCard(content, this);
}

bool OverviewSiliconStripView::setModel(const OverviewSiliconStripPresenter::Model& model) {
    // An equal model returns false and leaves every widget as it is.
    if (model_ && *model_ == model) return false;

    siliconCard_->setVisible(model.silicon.has_value());
    if (model.silicon) {
        siliconTitle_->setColor(model.silicon->accent);
        for (std::size_t i = 0; i < pills_.size(); ++i) {
            Pill& pill = pills_[i];
            // With no GPU watts the model has three pills, so every slot from index 3 on is
            // hidden.
            const bool shown = i < model.silicon->pills.size();
            pill.box->setVisible(shown);
            if (!shown) continue;
            const auto& entry = model.silicon->pills[i];
            pill.title->setText(qt(entry.title));
            pill.value->setText(qt(entry.value));
            pill.value->setColor(entry.color);
            pill.maximum->setVisible(entry.maximum.has_value());
            // An absent maximum also clears the text, so the hidden label keeps no earlier value.
            pill.maximum->setText(qt(entry.maximum.value_or("")));
        }
    }

    // A card's labels are rewritten only while its data are present; a hidden card keeps its last
    // texts.
    wifiCard_->setVisible(model.wifi.has_value());
    if (model.wifi) {
        wifiSymbol_->setColor(model.wifi->symbolColor);
        wifiBand_->setText(qt(model.wifi->band));
        wifiLink_->setText(qt(model.wifi->link));
    }

    displayCard_->setVisible(model.display.has_value());
    if (model.display) {
        displaySymbol_->setSymbolName(qt(model.display->symbolName));
        displaySymbol_->setColor(model.display->symbolColor);
        displayName_->setText(qt(model.display->name));
        displayRefresh_->setText(qt(model.display->refresh));
        displayRefresh_->setColor(model.display->refreshColor);
        displayHDR_->setVisible(model.display->hdr.has_value());
        // Empty text when there is no HDR, matching the hidden label.
        displayHDR_->setText(qt(model.display->hdr.value_or("")));
    }

    peripheralsCard_->setVisible(model.peripherals.has_value());
    if (model.peripherals) {
        for (std::size_t i = 0; i < peripherals_.size(); ++i) {
            Peripheral& item = peripherals_[i];
            // Slots beyond the model's list, which holds at most peripheralLimit entries, stay
            // hidden.
            const bool shown = i < model.peripherals->size();
            item.box->setVisible(shown);
            if (!shown) continue;
            const auto& entry = (*model.peripherals)[i];
            // The symbol and the percentage share the colour: success above 20% battery, danger
            // otherwise.
            item.symbol->setColor(entry.color);
            item.name->setText(qt(entry.name));
            item.percent->setText(qt(entry.percent));
            item.percent->setColor(entry.color);
        }
    }
    // Stored only after every card has been updated, so the next equality check compares against
    // what is shown.
    model_ = model;
    return true;
}

}  // namespace vexo
