#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDReading.hpp"

namespace vexo {

/// The sleek top bar: the brand mark and thermal dot, then one item per enabled metric in the
/// stored order; absent clock, fan, power and battery readings drop their item.
struct HUDTopBarPresenter {
    struct Item {
        KesraMetricKind metric;
        HUDReading reading;
        bool operator==(const Item&) const = default;
    };

    struct Model {
        QColor thermalDot;
        std::vector<Item> items;
        bool operator==(const Model&) const = default;
    };

    static Model present(const DesktopHUDInput& input);
    static std::optional<HUDReading> item(KesraMetricKind metric, const DesktopHUDInput& input);
};

}  // namespace vexo
