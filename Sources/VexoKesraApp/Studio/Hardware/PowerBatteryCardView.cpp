/*
 * Builds the power and battery card once and then fills it from the presenter's PowerCard model.
 * The constructor makes a fixed set of tiles: four power tiles in a two-column grid, and six
 * battery tiles in a three-column grid inside a section that also holds a divider. It keeps
 * pointers to these tiles. setModel only writes text, colors and visibility into those widgets and
 * never adds or removes tiles. The battery section is hidden as a whole when the model has no
 * battery entries.
 */
#include "VexoKesraApp/Studio/Hardware/PowerBatteryCardView.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

/// The power tile: a caption-2 title over a caption bold value that shrinks to 0.8 before it is cut.
MemoryStorageTile* powerTile(QWidget* parent) {
    // One style serves every power and battery tile, so the two grids look alike.
    const MemoryStorageTile::Style style{8, 8, 2, KesraFontDescriptor::caption2(),
                                         KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits)};
    auto* tile = new MemoryStorageTile(style, parent);
    tile->valueLabel()->setMinimumScaleFactor(0.8);
    return tile;
}

// Places count tiles row by row: tile i goes to row i / columns, column i % columns. With 3
// columns and 6 tiles, rows 0 and 1 each hold three. Tiles are appended to the vector in that same
// order, which the indices in setModel rely on.
QGridLayout* tileGrid(int columns, std::vector<MemoryStorageTile*>& tiles, int count, QWidget* parent) {
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < count; ++i) {
        auto* tile = powerTile(parent);
        tiles.push_back(tile);
        grid->addWidget(tile, i / columns, i % columns);
    }
    // Equal stretch keeps every column the same width whatever the tile texts are.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    return grid;
}

}  // namespace

PowerBatteryCardView::PowerBatteryCardView(QWidget* parent) : QWidget(parent) {
    auto* column = KesraStudioPageLayout::column(this, 10);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    // The title and the adapter label start empty and get their text in setModel.
    title_ = new KesraSymbolLabel(QStringLiteral("bolt.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::warning(), this);
    adapter_ = new KesraTextLabel({}, Parts::smallCaption(), VexoGlassTokens::textMuted(), this);
    // The stretch added below pushes this label to the far edge, and trailing alignment keeps its
    // text against that edge in either layout direction.
    adapter_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(adapter_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    column->addLayout(tileGrid(2, power_, 4, this));

    batterySection_ = new QWidget(this);
    auto* battery = KesraStudioPageLayout::column(batterySection_, 10);
    // A filled panel held to one point in height serves as the line between the power and battery
    // grids.
    auto* divider = new KesraFilledPanel(VexoGlassTokens::borderSubtle(), 0, batterySection_);
    divider->setFixedHeight(1);
    battery->addWidget(divider);
    battery->addLayout(tileGrid(3, battery_, 6, batterySection_));
    column->addWidget(batterySection_);
    column->addStretch(1);
}

void PowerBatteryCardView::setModel(const ThermalPowerPresenter::PowerCard& model) {
    title_->setText(Parts::qt(model.title));
    // With no adapter name the text is cleared and the label hidden, so no empty gap remains at
    // the header's end.
    adapter_->setText(model.adapterName ? Parts::qt(*model.adapterName) : QString());
    adapter_->setVisible(model.adapterName.has_value());
    // Stops at the shorter of tiles and entries: extra model entries are dropped, and tiles past
    // the model's end keep their previous content.
    for (std::size_t i = 0; i < power_.size() && i < model.power.size(); ++i) {
        power_[i]->set(model.power[i].title, model.power[i].value, model.power[i].color);
    }
    // Hiding the section also hides the divider; with no battery entries the loop below writes
    // nothing.
    batterySection_->setVisible(!model.battery.empty());
    for (std::size_t i = 0; i < battery_.size() && i < model.battery.size(); ++i) {
        battery_[i]->set(model.battery[i].title, model.battery[i].value, model.battery[i].color);
    }
}

}  // namespace vexo
