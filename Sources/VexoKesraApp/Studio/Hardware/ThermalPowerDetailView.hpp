#pragma once

#include <vector>

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vexo {

class FanControlStudioCard;
class KesraRefreshScheduler;
class KesraStudioViewModel;
class PowerBatteryCardView;
class SensorExplorerCardView;
class ThermalFansCardView;
class ThermalHeadlineTile;
class USBCAndChargeCoachCard;

/// The Studio's thermals, fans and power page: one vertically scrolling column of the five
/// headline temperatures, the fans and the power cards (side by side when both fit at 320
/// points), the USB-C and charge card (machines with a battery only), the fan-control card and
/// the sensor explorer, 14 points apart and 18 in from every edge. The page itself starts no
/// command; every change of the view model asks for one coalesced refresh.
class ThermalPowerDetailView : public QWidget {
public:
    explicit ThermalPowerDetailView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~ThermalPowerDetailView() override;

    KesraRefreshScheduler& refresher() const { return *refresher_; }
    QScrollArea* scrollArea() const { return scroll_; }
    const std::vector<ThermalHeadlineTile*>& headlineTiles() const { return headline_; }
    ThermalFansCardView* fansCard() const { return fans_; }
    PowerBatteryCardView* powerCard() const { return power_; }
    USBCAndChargeCoachCard* chargeCard() const { return charge_; }
    FanControlStudioCard* fanControlCard() const { return fanControl_; }
    SensorExplorerCardView* sensorExplorer() const { return explorer_; }

private:
    void refresh();

    KesraStudioViewModel& viewModel_;
    QScrollArea* scroll_;
    QWidget* content_;
    std::vector<ThermalHeadlineTile*> headline_;
    ThermalFansCardView* fans_;
    PowerBatteryCardView* power_;
    USBCAndChargeCoachCard* charge_ = nullptr;
    FanControlStudioCard* fanControl_ = nullptr;
    SensorExplorerCardView* explorer_ = nullptr;
    KesraRefreshScheduler* refresher_;
};

}  // namespace vexo
