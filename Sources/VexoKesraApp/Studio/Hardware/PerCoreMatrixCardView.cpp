/*
 * Builds the per-core matrix card with a header and three ready-made, hidden cluster sections,
 * then updates them from a CPUGPUDetailPresenter::Matrix. setMatrix returns at once when the
 * matrix equals the last one applied. Otherwise it maps each group to its section by cluster index
 * and shows only the sections that have a group. It then resizes each section's tile list to its
 * group and passes every tile its data. Storing matrix_ is what makes repeated identical samples
 * cost nothing.
 */
#include "VexoKesraApp/Studio/Hardware/PerCoreMatrixCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/CoreLoadTileView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

PerCoreMatrixCardView::PerCoreMatrixCardView(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 14);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    title_ = new KesraSymbolLabel(QStringLiteral("square.grid.3x3.fill"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::textPrimary(), content);
    averages_ = Parts::fixedLabel(KesraFontDescriptor::caption(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
                                  VexoGlassTokens::textSecondary(), content);
    header->addWidget(title_, 1);
    header->addWidget(averages_);
    column->addLayout(header);

    // Every section is created up front and starts hidden. setMatrix only toggles visibility, so
    // the order of sections in the column stays fixed by the array order, which is also the
    // cluster index.
    for (Section& section : sections_) {
        section.box = new QWidget(content);
        auto* stack = new QVBoxLayout(section.box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        section.title = new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold), {}, section.box);
        stack->addWidget(section.title);
        auto* grid = new QWidget(section.box);
        // Tiles use the presenter's coreColumnWidth as the column width, with 8-point gaps both
        // ways. The layout is installed on its own widget so height-for-width can pass up through
        // the box and the card.
        section.grid = new KesraAdaptiveGridLayout(CPUGPUDetailPresenter::coreColumnWidth, 8, 8, grid);
        Parts::setHeightForWidth(grid);
        stack->addWidget(grid);
        Parts::setHeightForWidth(section.box);
        section.box->hide();
        column->addWidget(section.box);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
}

void PerCoreMatrixCardView::setMatrix(const CPUGPUDetailPresenter::Matrix& matrix) {
    if (matrix_ == matrix) return;
    title_->setText(Parts::qt(matrix.title));
    averages_->setVisible(matrix.averages.has_value());
    // The text is set even while the label is hidden; an absent value blanks it.
    averages_->setText(Parts::qt(matrix.averages.value_or("")));

    // Groups are indexed by their cluster value. A group whose cluster casts to 3 or more makes
    // at() throw, and if two groups share a cluster only the later one is kept.
    std::array<const CPUGPUDetailPresenter::CoreGroup*, 3> groups{};
    for (const auto& group : matrix.groups) groups.at(static_cast<std::size_t>(group.cluster)) = &group;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        Section& section = sections_[i];
        const auto* group = groups[i];
        section.box->setVisible(group != nullptr);
        if (!group) continue;
        section.title->setText(Parts::qt(group->title));
        section.title->setColor(group->color);
        // New tiles are parented to the widget the section's grid layout was installed on.
        QWidget* grid = section.grid->parentWidget();
        // At most one of the two resize loops runs. For example, 10 cores after 8 adds two tiles,
        // while 8 after 10 deletes the last two.
        while (section.tiles.size() < group->tiles.size()) {
            auto* tile = new CoreLoadTileView(grid);
            section.grid->addWidget(tile);
            section.tiles.push_back(tile);
        }
        while (section.tiles.size() > group->tiles.size()) {
            delete section.tiles.back();
            section.tiles.pop_back();
        }
        // Every tile is rewritten whenever the matrix differs, not only the tiles that changed.
        for (std::size_t t = 0; t < group->tiles.size(); ++t) section.tiles[t]->setTile(group->tiles[t]);
    }
    matrix_ = matrix;
}

}  // namespace vexo
