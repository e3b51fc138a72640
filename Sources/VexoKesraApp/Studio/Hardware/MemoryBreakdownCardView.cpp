/*
 * Builds the breakdown card's widget tree once, in the constructor, and afterwards only pushes
 * text, colours and segments into it through `setModel`. From top to bottom it holds a header row,
 * a 16-high segmented bar, and five legend tiles in an adaptive grid. Every widget is a child of
 * the card or of `gridHost`, so Qt deletes them all with the card.
 */
#include "VexoKesraApp/Studio/Hardware/MemoryBreakdownCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/SegmentedProgressBarView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

KesraCapsuleBadge::Model badgeModel(const MemorySidePresenter::Badge& badge) {
    // A default Badge gives a blank badge until the first `setModel`.
    return {QString::fromStdString(badge.text), badge.color, KesraFontDescriptor::caption(QFont::Bold), 10, 4, 0.24};
}

}  // namespace

MemoryBreakdownCardView::MemoryBreakdownCardView(QWidget* parent)
    : QWidget(parent),
      title_(new KesraTextLabel({}, KesraFontDescriptor{KesraFontDescriptor::bodyPoints, QFont::Bold},
                                VexoGlassTokens::textPrimary(), this)),
      summary_(new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                  VexoGlassTokens::textSecondary(), this)),
      badge_(new KesraCapsuleBadge(badgeModel({}), this)),
      bar_(new SegmentedProgressBarView({}, 16, this)) {
    auto* stack = KesraStudioPageLayout::column(this, 12);

    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    titles->addWidget(title_);
    titles->addWidget(summary_);
    // The titles column takes the spare width, which keeps the badge at the trailing end.
    header->addLayout(titles, 1);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    bar_->setFixedHeight(16);
    stack->addWidget(bar_);

    auto* gridHost = new QWidget(this);
    // The grid's columns are at least 125 wide, with 10 between columns and between rows.
    auto* grid = new KesraAdaptiveGridLayout(125, 10, 10, gridHost);
    for (auto& tile : tiles_) {
        tile = new MemoryStorageTile(MemoryStorageTile::legendStyle(), gridHost);
        grid->addWidget(tile);
    }
    gridHost->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    stack->addWidget(gridHost);
    // Height-for-width lets the card grow taller as the grid wraps into more rows at narrow
    // widths.
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

void MemoryBreakdownCardView::setModel(const MemorySidePresenter::Breakdown& model) {
    title_->setText(QString::fromStdString(model.title));
    summary_->setText(QString::fromStdString(model.summary));
    badge_->setModel(badgeModel(model.pressure));
    bar_->setSegments(model.segments, 16);
    // The loop stops at the shorter of the two lists. Extra legend entries are ignored, and tiles
    // with no entry keep what they showed before. `breakdown` always gives five entries.
    for (std::size_t i = 0; i < tiles_.size() && i < model.legend.size(); ++i) {
        const auto& tile = model.legend[i];
        // Values are always drawn in the primary text colour; only the dot carries the category
        // colour.
        tiles_[i]->set(tile.title, tile.value, VexoGlassTokens::textPrimary());
        tiles_[i]->setDotColor(tile.dot);
    }
}

}  // namespace vexo
