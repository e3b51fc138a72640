/*
 * Builds and refreshes the thermals and power page. The constructor creates a scroll area over one
 * padded column. The column holds the five headline tiles in an adaptive grid, the fans and power
 * cards in a second adaptive grid, and then the charge, fan-control and sensor-explorer cards. It
 * then connects the view model's stateChanged signal to a refresh scheduler. refresh reads the
 * view model's snapshot, configuration and language, turns them into card models through
 * ThermalPowerPresenter, and pushes those models into the cards or tells the three cards that
 * present themselves to refresh.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalPowerDetailView.hpp"

#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/FanControlStudioCard.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Studio/Hardware/PowerBatteryCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SensorExplorerCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalFansCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalHeadlineTile.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/USBCAndChargeCoachCard.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

using Parts = HardwareCardParts;

ThermalPowerDetailView::ThermalPowerDetailView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scroll_(new QScrollArea(this)),
      content_(new QWidget()),
      fans_(new ThermalFansCardView()),
      power_(new PowerBatteryCardView()),
      refresher_(new KesraRefreshScheduler(this, [this] { refresh(); })) {
    KesraStudioPageLayout::fillWithScrollArea(this, scroll_);

    auto* stack = KesraStudioPageLayout::paddedStack(content_);

    // The headline strip: as many columns as fit at 130 points.
    auto* strip = new QWidget(content_);
    auto* stripGrid = new KesraAdaptiveGridLayout(130, 10, 10, strip);
    // Five tiles, matching the five models summaryTiles returns; refresh fills them index by
    // index.
    for (int i = 0; i < 5; ++i) {
        auto* tile = new ThermalHeadlineTile(strip);
        headline_.push_back(tile);
        stripGrid->addWidget(tile);
    }
    Parts::setHeightForWidth(strip);
    stack->addWidget(strip);

    // Fans and power side by side when two 320-point columns fit.
    auto* pair = new QWidget(content_);
    auto* pairGrid = new KesraAdaptiveGridLayout(320, 12, 12, pair);
    pairGrid->addWidget(Parts::card(15, fans_, pair));
    pairGrid->addWidget(Parts::card(15, power_, pair));
    Parts::setHeightForWidth(pair);
    stack->addWidget(pair);

    charge_ = new USBCAndChargeCoachCard(viewModel_, content_);
    stack->addWidget(charge_);
    fanControl_ = new FanControlStudioCard(viewModel_, content_);
    stack->addWidget(fanControl_);
    explorer_ = new SensorExplorerCardView(viewModel_, content_);
    stack->addWidget(explorer_);

    stack->addStretch(1);
    KesraStudioPageLayout::setContent(scroll_, content_);

    // Each stateChanged only requests a refresh from the scheduler instead of calling refresh
    // directly.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, refresher_, &KesraRefreshScheduler::request);
    // The first fill runs straight away, so the page starts with the current state rather than
    // blank cards.
    refresh();
}

ThermalPowerDetailView::~ThermalPowerDetailView() = default;

void ThermalPowerDetailView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const VexoLanguage language = model.language();
    const Qt::LayoutDirection direction = language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
    // The direction is compared first, so it is set only when the language's direction changes,
    // not on every refresh.
    if (layoutDirection() != direction) setLayoutDirection(direction);

    const SystemKesraSnapshot& snapshot = model.snapshot();
    const auto tiles = ThermalPowerPresenter::summaryTiles(snapshot.thermal, model.config().temperatureUnit, language);
    // The loop is bounded by both counts, so a length mismatch leaves extra tiles untouched
    // instead of reading past either vector.
    for (std::size_t i = 0; i < headline_.size() && i < tiles.size(); ++i) headline_[i]->setModel(tiles[i]);
    fans_->setModel(ThermalPowerPresenter::fansCard(snapshot.thermal, language));
    power_->setModel(ThermalPowerPresenter::powerCard(snapshot.power, snapshot.battery, language));
    // The USB-C and charge card belongs to machines with a battery.
    charge_->setVisible(snapshot.battery.hasBattery);
    // On a machine without a battery the card is hidden and not refreshed; it is refreshed again
    // on the first refresh that reports a battery.
    if (snapshot.battery.hasBattery) charge_->refresh();
    fanControl_->refresh();
    explorer_->refresh();
}

}  // namespace vexo
