/*
 * Shows one core of the per-core matrix, with a title and percentage on one row over a bar, and
 * applies a new CoreTile only when it differs from the cached one.
 */
#include "VexoKesraApp/Studio/Hardware/CoreLoadTileView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

CoreLoadTileView::CoreLoadTileView(QWidget* parent)
    : KesraFilledPanel(VexoGlassTokens::surface1(), 8, parent),
      title_(new KesraTextLabel({}, Parts::smallCaption(QFont::DemiBold), VexoGlassTokens::textSecondary(), this)),
      percent_(Parts::fixedLabel(Parts::smallCaption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), {}, this)),
      bar_(new KesraBarMeterView({0, {}, 6}, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    // The title takes the spare width, so the percentage stays at its natural size at the row's
    // trailing end.
    row->addWidget(title_, 1);
    row->addWidget(percent_);
    column->addLayout(row);
    column->addWidget(bar_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CoreLoadTileView::setTile(const CPUGPUDetailPresenter::CoreTile& tile) {
    // tile_ is empty before the first call, so the first tile always reaches the widgets.
    if (tile_ == tile) return;
    title_->setText(Parts::qt(tile.title));
    percent_->setText(Parts::qt(tile.percentText));
    percent_->setColor(tile.color);
    bar_->setModel({tile.progress, tile.color, 6});
    tile_ = tile;
}

}  // namespace vexo
