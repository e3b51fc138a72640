/*
 * Lays out four PopoverVitalTile widgets in a two-by-two grid and fills them from
 * PopoverVitalsPresenter on each refresh; tile i receives the presenter's i-th tile.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsGrid.hpp"

#include <QGridLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverVitalTile.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

PopoverVitalsGrid::PopoverVitalsGrid(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < 4; ++i) {
        tiles_[static_cast<std::size_t>(i)] = new PopoverVitalTile(this);
        // Row i / 2 and column i % 2: tiles 0 and 1 form the top row, and tiles 2 and 3 the bottom
        // row.
        grid->addWidget(tiles_[static_cast<std::size_t>(i)], i / 2, i % 2);
    }
    // Equal stretches split the width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    refresh();
}

void PopoverVitalsGrid::refresh() {
    const auto model = PopoverVitalsPresenter::present(viewModel_.snapshot(), viewModel_.headlineWatts(),
                                                       viewModel_.config(), viewModel_.language());
    for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->set(model[i]);
}

}  // namespace vexo
