/*
 * Computes the four hero gauges from one snapshot, giving progress, value text and colour for CPU,
 * RAM, TEMP and GPU in that fixed order.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {

std::array<PopoverHeroGaugesPresenter::Gauge, 4> PopoverHeroGaugesPresenter::present(
    const SystemKesraSnapshot& snapshot, const KesraAppConfiguration& config) {
    const double cpu = snapshot.cpu.totalPercent();
    const double ram = snapshot.memory.usedPercent();
    const auto temperature = snapshot.thermal.headlineCelsius();
    const double gpu = snapshot.gpu.deviceUtilizationPercent;
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    // Without a temperature reading, TEMP shows "--" at 0.125 progress in the colour
    // forTemperature gives for an empty reading.
    Gauge temp{"TEMP", 0.125, "--", KesraColorSemantics::forTemperature(temperature)};
    if (temperature) {
        // Maps 25 to 105 °C onto the ring, clamped to 0.05 through 1. For example, 65 °C gives (65
        // − 25) / 80 = 0.5, and 20 °C gives 0.05.
        temp.progress = std::clamp((*temperature - 25) / 80, 0.05, 1.0);
        // The text is formatted in the configured unit, and a non-finite reading shows "--".
        temp.valueText = std::isfinite(*temperature) ? formatCompact(config.temperatureUnit, *temperature) : "--";
    }
    // CPU and GPU progress are the percentages divided by 100, so 250% GPU gives 2.5.
    return {
        Gauge{"CPU", cpu / 100, PopoverFormat::percent(cpu), PopoverFormat::loadColor(cpu, accent)},
        Gauge{"RAM", ram / 100, PopoverFormat::percent(ram), PopoverFormat::pressureColor(snapshot.memory.pressureLevel)},
        temp,
        Gauge{"GPU", gpu / 100, PopoverFormat::percent(gpu), PopoverFormat::cyan()},
    };
}

}  // namespace vexo
