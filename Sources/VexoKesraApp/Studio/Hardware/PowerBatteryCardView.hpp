#pragma once

#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"

namespace vexo {

class KesraFilledPanel;
class KesraSymbolLabel;
class KesraTextLabel;
class MemoryStorageTile;

/// The power and battery card's content: the header with the adapter's name, the four power
/// tiles in two columns and, on a machine with a battery, a divider and six battery tiles in
/// three columns.
class PowerBatteryCardView : public QWidget {
public:
    explicit PowerBatteryCardView(QWidget* parent = nullptr);

    void setModel(const ThermalPowerPresenter::PowerCard& model);

    KesraSymbolLabel* title() const { return title_; }
    KesraTextLabel* adapterName() const { return adapter_; }
    const std::vector<MemoryStorageTile*>& powerTiles() const { return power_; }
    const std::vector<MemoryStorageTile*>& batteryTiles() const { return battery_; }
    QWidget* batterySection() const { return batterySection_; }

private:
    KesraSymbolLabel* title_;
    KesraTextLabel* adapter_;
    std::vector<MemoryStorageTile*> power_;
    QWidget* batterySection_;
    std::vector<MemoryStorageTile*> battery_;
};

}  // namespace vexo
