#pragma once

#include <array>
#include <string>

#include <QColor>

#include "VexoKesraCore/Models/KesraAppConfiguration.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"

namespace vexo {

/// The hero card's four ring gauges: CPU, RAM, TEMP and GPU.
struct PopoverHeroGaugesPresenter {
    static constexpr double diameter = 70;
    static constexpr double lineWidth = 5.5;

    struct Gauge {
        std::string label;
        /// 0…1 of the ring (the GPU's is not clamped; the ring clamps what it draws).
        double progress;
        std::string valueText;
        QColor color;

        bool operator==(const Gauge&) const = default;
    };

    static std::array<Gauge, 4> present(const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config);
};

}  // namespace vexo
