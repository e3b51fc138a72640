/*
 * Draws one percentage block as a muted caption, the value text and a bar, all in the block's
 * colour, and redraws only when handed a block that differs from the last one.
 */
#include "VexoKesraApp/Studio/Hardware/CPUMetricBlockView.hpp"

#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

CPUMetricBlockView::CPUMetricBlockView(QWidget* parent)
    : KesraFilledPanel(VexoGlassTokens::surface1(), 10, parent),
      title_(new KesraTextLabel({}, HardwareCardParts::smallCaption(), VexoGlassTokens::textMuted(), this)),
      value_(new KesraTextLabel({}, HardwareCardParts::title3(), {}, this)),
      bar_(new KesraBarMeterView({0, {}, 5}, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    value_->setMinimumScaleFactor(0.8);
    column->addWidget(title_);
    column->addWidget(value_);
    column->addWidget(bar_);
    // A fixed vertical policy keeps the tile at its natural height inside the grid.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CPUMetricBlockView::setBlock(const CPUGPUDetailPresenter::MetricBlock& block) {
    // block_ is empty until the first call, so the first block always applies; an equal block
    // returns before touching any widget.
    if (block_ == block) return;
    title_->setText(HardwareCardParts::qt(block.title));
    value_->setText(HardwareCardParts::qt(block.valueText));
    value_->setColor(block.color);
    bar_->setModel({block.progress, block.color, 5});
    block_ = block;
}

}  // namespace vexo
