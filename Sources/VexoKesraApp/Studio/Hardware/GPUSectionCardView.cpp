/*
 * Builds the GPU card once and fills it from a CPUGPUDetailPresenter::GPU in setCard, which does
 * nothing when the card equals the last one shown. The constructor stacks a header, three metric
 * blocks, two label-and-value memory pairs and a sparkline inside a card. setCard writes the
 * title, the optional temperature, the blocks by index, the memory texts and the sparkline values.
 */
#include "VexoKesraApp/Studio/Hardware/GPUSectionCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/CPUMetricBlockView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;
using Design = KesraFontDescriptor::Design;

GPUSectionCardView::GPUSectionCardView(QWidget* parent) : QWidget(parent) {
    const QColor cyan = VexoGlassTokens::accentCyan();
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    title_ = new KesraSymbolLabel(QStringLiteral("sparkles.rectangle.stack"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  cyan, content);
    temperature_ = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits), {}, content);
    header->addWidget(title_, 1);
    header->addWidget(temperature_);
    column->addLayout(header);

    auto* blocks = new QHBoxLayout();
    blocks->setSpacing(14);
    for (auto& block : blocks_) {
        block = new CPUMetricBlockView(content);
        // A zero minimum width with stretch 1 lets the three blocks split the row equally and
        // shrink below their preferred width.
        block->setMinimumWidth(0);
        blocks->addWidget(block, 1, Qt::AlignVCenter);
    }
    column->addLayout(blocks);

    auto* memory = new QHBoxLayout();
    memory->setSpacing(16);
    // Creates one label-and-value pair on its own row and returns both labels through the
    // reference parameters.
    auto pair = [&](KesraTextLabel*& label, KesraTextLabel*& value) {
        auto* row = new QHBoxLayout();
        row->setSpacing(4);
        label = Parts::fixedLabel(KesraFontDescriptor::caption(), VexoGlassTokens::textMuted(), content);
        value = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Bold, Design::monospacedDigits),
                                  VexoGlassTokens::textPrimary(), content);
        row->addWidget(label);
        row->addWidget(value);
        memory->addLayout(row);
    };
    pair(inUseLabel_, inUseValue_);
    pair(allocatedLabel_, allocatedValue_);
    // The stretch after the pairs keeps them at the leading edge instead of spreading them over
    // the width.
    memory->addStretch(1);
    column->addLayout(memory);

    // Starts with no values; setCard later passes the same colour and style numbers together with
    // the card's sparkline.
    sparkline_ = new KesraSparklineView({{}, cyan, 0, 100, 2, 0.28}, content);
    sparkline_->setFixedHeight(68);
    column->addWidget(sparkline_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
}

void GPUSectionCardView::setCard(const CPUGPUDetailPresenter::GPU& card) {
    if (card_ == card) return;
    title_->setText(Parts::qt(card.title));
    // When the temperature is absent the label is hidden; its old text and colour stay but are not
    // shown.
    temperature_->setVisible(card.temperature.has_value());
    if (card.temperature) {
        temperature_->setText(Parts::qt(card.temperature->text));
        temperature_->setColor(card.temperature->color);
    }
    // Bounded by both sizes: blocks without a matching entry keep what they showed before.
    for (std::size_t i = 0; i < blocks_.size() && i < card.blocks.size(); ++i) blocks_[i]->setBlock(card.blocks[i]);
    inUseLabel_->setText(Parts::qt(card.inUseLabel));
    inUseValue_->setText(Parts::qt(card.inUseValue));
    allocatedLabel_->setText(Parts::qt(card.allocatedLabel));
    allocatedValue_->setText(Parts::qt(card.allocatedValue));
    sparkline_->setModel({card.sparkline, VexoGlassTokens::accentCyan(), 0, 100, 2, 0.28});
    card_ = card;
}

}  // namespace vexo
