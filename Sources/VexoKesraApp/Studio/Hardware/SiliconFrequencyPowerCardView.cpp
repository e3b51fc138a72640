/*
 * Builds the silicon frequency and power card and fills it from SiliconFrequencyPowerPresenter's
 * model. The frequency tiles are a fixed array created once into an adaptive grid. The power texts
 * are a fixed array of labels in a flow layout; each starts hidden and is shown when the model
 * supplies an entry for it. setModel returns early when the model equals the one it stored last.
 */
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/FrequencyBarTileView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;
using Design = KesraFontDescriptor::Design;

SiliconFrequencyPowerCardView::SiliconFrequencyPowerCardView(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    auto* header = new QHBoxLayout();
    header->setSpacing(10);
    title_ = new KesraSymbolLabel(QStringLiteral("gauge.with.needle.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  {}, content);
    // The badge starts with no text or color; setModel replaces it using the same font and
    // numbers.
    badge_ = new KesraCapsuleBadge({{}, {}, Parts::smallCaption(QFont::Normal, Design::monospaced), 7, 2, 0.18}, content);
    header->addWidget(title_, 1);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* grid = new QWidget(content);
    // The column width comes from the presenter's constant, so the grid's columns match what the
    // presenter expects.
    auto* gridLayout = new KesraAdaptiveGridLayout(SiliconFrequencyPowerPresenter::tileColumnWidth, 12, 12, grid);
    for (auto& tile : tiles_) {
        tile = new FrequencyBarTileView(grid);
        gridLayout->addWidget(tile);
    }
    Parts::setHeightForWidth(grid);
    column->addWidget(grid);

    powerRow_ = new QWidget(content);
    auto* flow = new VexoFlowLayout(14, 6, powerRow_);
    for (auto& text : power_) {
        text = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), {}, powerRow_);
        // Hidden until setModel gives the label an entry, so empty labels take no space in the
        // flow layout.
        text->hide();
        flow->addWidget(text);
    }
    Parts::setHeightForWidth(powerRow_);
    column->addWidget(powerRow_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
}

void SiliconFrequencyPowerCardView::setModel(const SiliconFrequencyPowerPresenter::Model& model) {
    if (model_ == model) return;
    title_->setText(Parts::qt(model.title));
    title_->setColor(model.accent);
    badge_->setModel({Parts::qt(model.badge), model.accent, Parts::smallCaption(QFont::Normal, Design::monospaced), 7, 2,
                      0.18});
    // Stops at the shorter of tiles and model tiles; tiles past the model's end keep their
    // previous content.
    for (std::size_t i = 0; i < tiles_.size() && i < model.tiles.size(); ++i) tiles_[i]->setTile(model.tiles[i]);
    // Labels past the model's entries are hidden. With 2 entries, labels 0 and 1 show and the rest
    // are hidden.
    for (std::size_t i = 0; i < power_.size(); ++i) {
        const bool shown = i < model.power.size();
        power_[i]->setVisible(shown);
        if (!shown) continue;
        power_[i]->setText(Parts::qt(model.power[i].text));
        power_[i]->setColor(model.power[i].color);
    }
    // With no entries the whole row is hidden, so the card leaves no empty gap below the grid.
    powerRow_->setVisible(!model.power.empty());
    // Stored last, so the equality check above sees the model that is now on screen.
    model_ = model;
}

}  // namespace vexo
