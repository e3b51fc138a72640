/*
 * Places four ring gauges, centred between two stretches, on a glass card. `refresh` updates them
 * from PopoverHeroGaugesPresenter for the current snapshot and config. The constructor first
 * creates each gauge with an empty model at the presenter's diameter and line width, then
 * refreshes once.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesCard.hpp"

#include <QHBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"

namespace vexo {

PopoverHeroGaugesCard::PopoverHeroGaugesCard(KesraStudioViewModel& viewModel, QWidget* parent)
    : VexoGlassCard(12, 12, new QWidget, parent), viewModel_(viewModel) {
    auto* row = new QHBoxLayout(content());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    for (auto& gauge : gauges_) {
        gauge = new KesraRadialGaugeView({0, QColor(), {}, {}, PopoverHeroGaugesPresenter::diameter,
                                          PopoverHeroGaugesPresenter::lineWidth},
                                         content());
        row->addWidget(gauge, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    refresh();
}

void PopoverHeroGaugesCard::refresh() {
    const auto model = PopoverHeroGaugesPresenter::present(viewModel_.snapshot(), viewModel_.config());
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
        // Entry i of the presenter's array drives gauges_[i], so the on-screen order is CPU, RAM,
        // TEMP, GPU, just as the presenter returns them.
        gauges_[i]->setModel({model[i].progress, model[i].color, QString::fromStdString(model[i].valueText),
                              QString::fromStdString(model[i].label), PopoverHeroGaugesPresenter::diameter,
                              PopoverHeroGaugesPresenter::lineWidth});
    }
}

}  // namespace vexo
