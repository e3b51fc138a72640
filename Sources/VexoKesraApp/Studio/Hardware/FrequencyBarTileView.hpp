#pragma once

#include <optional>

#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"

namespace vexo {

class KesraBarMeterView;
class KesraTextLabel;

/// One clock tile: the title with "Max …" at the trailing edge, the current clock in the tile's
/// colour and a 6-point bar against the cluster's highest clock.
class FrequencyBarTileView : public KesraFilledPanel {
public:
    explicit FrequencyBarTileView(QWidget* parent = nullptr);

    void setTile(const SiliconFrequencyPowerPresenter::ClockTile& tile);
    KesraTextLabel* titleLabel() const { return title_; }
    KesraTextLabel* maximumLabel() const { return maximum_; }
    KesraTextLabel* valueLabel() const { return value_; }
    KesraBarMeterView* bar() const { return bar_; }

private:
    KesraTextLabel* title_;
    KesraTextLabel* maximum_;
    KesraTextLabel* value_;
    KesraBarMeterView* bar_;
    std::optional<SiliconFrequencyPowerPresenter::ClockTile> tile_;
};

}  // namespace vexo
