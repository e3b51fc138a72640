#pragma once

#include <array>

#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class KesraRadialGaugeView;
class KesraStudioViewModel;

/// The popover's first card: the CPU, RAM, TEMP and GPU ring gauges side by side.
class PopoverHeroGaugesCard : public VexoGlassCard {
public:
    explicit PopoverHeroGaugesCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();
    const std::array<KesraRadialGaugeView*, 4>& gauges() const { return gauges_; }

private:
    KesraStudioViewModel& viewModel_;
    std::array<KesraRadialGaugeView*, 4> gauges_{};
};

}  // namespace vexo
