/*
 * A filled panel that shows one ClockTile from SiliconFrequencyPowerPresenter and rewrites its
 * labels and bar only when a different tile arrives.
 */
#include "VexoKesraApp/Studio/Hardware/FrequencyBarTileView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

FrequencyBarTileView::FrequencyBarTileView(QWidget* parent)
    : KesraFilledPanel(VexoGlassTokens::surface1(), 10, parent),
      title_(new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textMuted(), this)),
      maximum_(Parts::fixedLabel({9.5, QFont::Normal, KesraFontDescriptor::Design::monospaced}, VexoGlassTokens::textMuted(),
                                 this)),
      value_(new KesraTextLabel({}, Parts::title3(), {}, this)),
      bar_(new KesraBarMeterView({0, {}, 6}, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->addWidget(title_, 1);
    row->addWidget(maximum_);
    column->addLayout(row);
    value_->setMinimumScaleFactor(0.8);
    column->addWidget(value_);
    column->addWidget(bar_);
    // The fixed vertical policy keeps the tile at its layout's height when the surrounding grid
    // offers more room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FrequencyBarTileView::setTile(const SiliconFrequencyPowerPresenter::ClockTile& tile) {
    // tile_ is empty until the first call, so the first tile always applies.
    if (tile_ == tile) return;
    title_->setText(Parts::qt(tile.title));
    // Without a maximum the label is hidden and its text emptied, so an earlier maximum does not
    // linger.
    maximum_->setVisible(tile.maximum.has_value());
    maximum_->setText(Parts::qt(tile.maximum.value_or("")));
    value_->setText(Parts::qt(tile.value));
    value_->setColor(tile.color);
    // The bar takes the tile's progress and colour, keeping the 6 also set in the constructor.
    bar_->setModel({tile.progress, tile.color, 6});
    tile_ = tile;
}

}  // namespace vexo
