/*
 * Builds one headline temperature tile: a symbol and title row above a large monospaced-digit
 * value, placed on a glass card that fills the widget. setModel fills all three from a
 * ThermalPowerPresenter::TemperatureTile and paints the symbol and the value in the tile's colour,
 * while the title keeps its muted colour.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalHeadlineTile.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

ThermalHeadlineTile::ThermalHeadlineTile(QWidget* parent) : QWidget(parent) {
    // The content widget gets no parent here; it is handed to the VexoGlassCard created below.
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 6);
    auto* row = new QHBoxLayout();
    row->setSpacing(5);
    symbol_ = new KesraSymbolLabel({}, {}, KesraFontDescriptor::caption(), {}, content);
    title_ = new KesraTextLabel({}, Parts::smallCaption(QFont::Bold), VexoGlassTokens::textMuted(), content);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The title takes the row's spare width; the symbol keeps only its own.
    row->addWidget(title_, 1, Qt::AlignVCenter);
    column->addLayout(row);
    value_ = new KesraTextLabel(
        {}, KesraFontDescriptor::style(VexoTextStyle::title2, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {},
        content);
    value_->setMinimumScaleFactor(0.7);
    column->addWidget(value_);

    auto* card = new VexoGlassCard(12, 12, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // The fixed vertical policy keeps every tile at its content's height inside the strip's grid.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ThermalHeadlineTile::setModel(const ThermalPowerPresenter::TemperatureTile& model) {
    // The colour is applied to both the symbol and the value, so the reading's colour shows twice.
    symbol_->setSymbolName(Parts::qt(model.symbol));
    symbol_->setColor(model.color);
    title_->setText(Parts::qt(model.title));
    value_->setText(Parts::qt(model.value));
    value_->setColor(model.color);
}

}  // namespace vexo
