/*
 * Builds the strip model from the enabled metrics, checked in a fixed order: CPU, RAM, VRAM,
 * temperature, GPU, then fan and power. The order in which the user stored them has no effect, so
 * there are zero to five gauges. Fan and power become short texts rather than gauges and are left
 * empty when their reading is missing.
 */
#include "VexoKesraApp/HUD/HUDStripPresenter.hpp"

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"

namespace vexo {

HUDStripPresenter::Model HUDStripPresenter::present(const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    const QColor accent = HUDColorRules::accent(input.hud.palette);
    Model model;
    if (input.isMetricEnabled(KesraMetricKind::cpu)) {
        const double c = snapshot.cpu.totalPercent();
        model.gauges.push_back({c / 100, HUDColorRules::cpuLoad(c, accent), HUDFormat::percent(c), "CPU"});
    }
    if (input.isMetricEnabled(KesraMetricKind::memory)) {
        const double u = snapshot.memory.usedPercent();
        model.gauges.push_back({u / 100, HUDColorRules::memoryPressure(snapshot.memory.pressureLevel), HUDFormat::percent(u), "RAM"});
    }
    // The VRAM gauge needs both the metric enabled and VexoMemra installed.
    if (input.isMetricEnabled(KesraMetricKind::virtualMemory) && input.isVexoMemraInstalled) {
        const auto& summary = input.virtualMemorySummary;
        model.gauges.push_back({summary.virtualUsedPercent() / 100, HUDColorRules::virtualMemory(summary),
                                summary.compactVirtualUsedToken(), "VRAM"});
    }
    if (input.isMetricEnabled(KesraMetricKind::temperature)) {
        // finiteCelsius guards the headline reading before it feeds the progress, colour and
        // compact text.
        const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
        model.gauges.push_back({HUDFormat::temperatureProgress(celsius), KesraColorSemantics::forTemperature(celsius),
                                HUDFormat::temperatureCompact(input.temperatureUnit, celsius), "TMP"});
    }
    if (input.isMetricEnabled(KesraMetricKind::gpu)) {
        const double g = snapshot.gpu.deviceUtilizationPercent;
        model.gauges.push_back({g / 100, HUDColorRules::cyan(), HUDFormat::percent(g), "GPU"});
    }
    if (input.isMetricEnabled(KesraMetricKind::fan)) {
        // Fan speed is shown in thousands with one decimal: 800 RPM becomes 0.8, shown as "0.8k".
        // With no fan reading, fanText stays empty even when the metric is enabled.
        if (const auto rpm = snapshot.thermal.maxFanRPM()) model.fanText = HUDFormat::fixed(*rpm / 1000, 1, "k");
    }
    if (input.isMetricEnabled(KesraMetricKind::power) && input.headlineWatts) {
        // Power is shown in whole watts and only when a headline figure exists.
        model.powerText = HUDFormat::whole(*input.headlineWatts, "W");
    }
    return model;
}

}  // namespace vexo
