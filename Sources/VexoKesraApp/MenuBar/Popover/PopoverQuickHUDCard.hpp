#pragma once

#include <array>

#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {

class KesraStudioViewModel;
class PopoverButton;
class PopoverText;

/// The popover's "Desktop HUD Quick Snap": lock, click-through and auto-fade toggles and the six
/// anchor buttons.
class PopoverQuickHUDCard : public VexoGlassCard {
public:
    explicit PopoverQuickHUDCard(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);

    void refresh();

    /// Lock, click-through, auto-fade.
    const std::array<PopoverButton*, 3>& toggles() const { return toggles_; }
    /// In `HUDPositionAnchor` order.
    const std::array<PopoverButton*, 6>& anchors() const { return anchors_; }

private:
    KesraStudioViewModel& viewModel_;
    PopoverText* title_;
    std::array<PopoverButton*, 3> toggles_{};
    std::array<PopoverButton*, 6> anchors_{};
};

}  // namespace vexo
