#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDGaugeReading.hpp"

namespace vexo {

/// The vertical strip: up to five ring gauges in a fixed order, then the fan and power blocks.
struct HUDStripPresenter {
    struct Model {
        std::vector<HUDGaugeReading> gauges;
        /// The fastest fan in thousands ("0.8k"), while fans are enabled and present.
        std::optional<std::string> fanText;
        /// The headline power ("12W"), while power is enabled and known.
        std::optional<std::string> powerText;
        bool operator==(const Model&) const = default;
    };

    static Model present(const DesktopHUDInput& input);
};

}  // namespace vexo
