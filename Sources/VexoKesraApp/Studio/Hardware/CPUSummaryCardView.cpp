/*
 * Lays out the CPU summary card once and then fills it from CPUGPUDetailPresenter::Summary values.
 * The constructor builds the header, a grid of four CPUMetricBlockView tiles in columns at least
 * summaryColumnWidth wide, and the sparkline, all inside one card. setSummary() compares the new
 * summary with the last one and, when it differs, pushes every text, the four blocks and the
 * sparkline.
 */
#include "VexoKesraApp/Studio/Hardware/CPUSummaryCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/CPUMetricBlockView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;
using Design = KesraFontDescriptor::Design;

CPUSummaryCardView::CPUSummaryCardView(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    chip_ = new KesraTextLabel({}, Parts::headline(), VexoGlassTokens::textPrimary(), content);
    subtitle_ = new KesraTextLabel({}, KesraFontDescriptor::caption(), VexoGlassTokens::textSecondary(), content);
    names->addWidget(chip_);
    names->addWidget(subtitle_);
    auto* loads = new QVBoxLayout();
    loads->setSpacing(2);
    loadLabel_ = Parts::fixedLabel(Parts::smallCaption(), VexoGlassTokens::textMuted(), content);
    loads_ = Parts::fixedLabel({13, QFont::Bold, Design::monospacedDigits}, {}, content);
    // AlignTrailing puts the load label and values on the right in left-to-right layouts and on
    // the left in right-to-left ones.
    loads->addWidget(loadLabel_, 0, Qt::AlignTrailing);
    loads->addWidget(loads_, 0, Qt::AlignTrailing);
    // Only the names column stretches, so long chip names take the free width and the loads stay
    // at their natural size.
    header->addLayout(names, 1);
    header->addLayout(loads);
    column->addLayout(header);

    auto* grid = new QWidget(content);
    auto* gridLayout = new KesraAdaptiveGridLayout(CPUGPUDetailPresenter::summaryColumnWidth, 12, 12, grid);
    for (auto& block : blocks_) {
        block = new CPUMetricBlockView(grid);
        gridLayout->addWidget(block);
    }
    Parts::setHeightForWidth(grid);
    column->addWidget(grid);

    // Starts with no points and no colour; the values and accent arrive with the first
    // setSummary().
    sparkline_ = new KesraSparklineView({{}, {}, 0, 100, 2, 0.28}, content);
    sparkline_->setFixedHeight(80);
    column->addWidget(sparkline_);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
}

void CPUSummaryCardView::setSummary(const CPUGPUDetailPresenter::Summary& summary) {
    if (summary_ == summary) return;
    chip_->setText(Parts::qt(summary.chipName));
    subtitle_->setText(Parts::qt(summary.subtitle));
    loadLabel_->setText(Parts::qt(summary.loadLabel));
    loads_->setText(Parts::qt(summary.loadAverages));
    loads_->setColor(summary.accent);
    // Bounded by both sizes: extra blocks in the summary are dropped, and if it carries fewer than
    // four, the remaining tiles keep their previous content.
    for (std::size_t i = 0; i < blocks_.size() && i < summary.blocks.size(); ++i) blocks_[i]->setBlock(summary.blocks[i]);
    sparkline_->setModel({summary.sparkline, summary.accent, 0, 100, 2, 0.28});
    summary_ = summary;
}

}  // namespace vexo
