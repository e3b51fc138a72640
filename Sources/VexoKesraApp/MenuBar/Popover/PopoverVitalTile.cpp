/*
 * A glass-card tile with a symbol-and-title row above a large primary line and a smaller secondary
 * line. set copies one PopoverVitalsPresenter::Tile into these widgets, and the tint colours only
 * the symbol.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalTile.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverSymbolView.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

PopoverVitalTile::PopoverVitalTile(QWidget* parent) : VexoGlassCard(9, 10, new QWidget, parent) {
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(5);
    symbol_ = new PopoverSymbolView(10, content());
    head->addWidget(symbol_, 0, Qt::AlignVCenter);
    title_ = new PopoverText(VexoFonts::system(10, QFont::DemiBold), VexoGlassTokens::textMuted(), content());
    title_->setCompressible(true);
    // The title takes the head row's spare width (stretch 1) beside the symbol.
    head->addWidget(title_, 1, Qt::AlignVCenter);
    column->addLayout(head);
    // Both value lines are compressible with a minimum scale of 0.8, while the title sets no
    // minimum scale.
    primary_ = new PopoverText(VexoFonts::monospaced(11.5, QFont::Bold), VexoGlassTokens::textPrimary(), content());
    primary_->setCompressible(true);
    primary_->setMinimumScale(0.8);
    column->addWidget(primary_);
    secondary_ = new PopoverText(VexoFonts::monospaced(9.5), VexoGlassTokens::textSecondary(), content());
    secondary_->setCompressible(true);
    secondary_->setMinimumScale(0.8);
    column->addWidget(secondary_);
}

void PopoverVitalTile::set(const PopoverVitalsPresenter::Tile& tile) {
    symbol_->set(QString::fromStdString(tile.symbol), tile.tint);
    title_->setText(QString::fromStdString(tile.title));
    primary_->setText(QString::fromStdString(tile.primary));
    secondary_->setText(QString::fromStdString(tile.secondary));
}

}  // namespace vexo
