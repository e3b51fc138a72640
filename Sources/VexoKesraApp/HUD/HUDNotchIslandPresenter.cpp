/*
 * Builds the notch island's model from one HUD input. geometry() sizes the gap and the band from
 * the hardware notch. present() fills the left wing with CPU, an optional clock and temperature.
 * It fills the right wing with memory, optional virtual memory, GPU, and then power or else the
 * fan. HUDNotchIslandLayout turns the resulting model into layout nodes.
 */
#include "VexoKesraApp/HUD/HUDNotchIslandPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

HUDNotchIslandPresenter::Geometry HUDNotchIslandPresenter::geometry(double notchWidth, double notchHeight) {
    Geometry geometry;
    // A width of 80 or less, or NaN, counts as no notch and leaves the defaults: gap 0, height 30.
    geometry.hasNotch = notchWidth > 80;
    if (geometry.hasNotch) {
        // Example: a 185-point housing gives 193, a 100-point one gives 108, which is raised to
        // 160, and a 300-point one gives 308, which is capped at 260.
        geometry.gapWidth = std::clamp(notchWidth + 8, 160.0, 260.0);
        // NaN is checked first because std::clamp would pass NaN through unchanged. A height of 37
        // stays 37, and 24 becomes 30.
        geometry.height = std::isnan(notchHeight) ? 30 : std::clamp(notchHeight, 30.0, 40.0);
    }
    return geometry;
}

HUDNotchIslandPresenter::Model HUDNotchIslandPresenter::present(const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    const QColor accent = HUDColorRules::accent(input.hud.palette);
    Model model;
    model.geometry = geometry(input.hardwareNotchWidth, input.hardwareNotchHeight);

    const double cpu = snapshot.cpu.totalPercent();
    model.leftWing.push_back({"CPU", HUDFormat::percent(cpu), HUDColorRules::cpuLoad(cpu, accent)});
    // The unlabelled clock reading is added only when headlineClockGHz yields a value, so the left
    // wing holds two or three readings.
    if (const auto ghz = snapshot.silicon.headlineClockGHz()) model.leftWing.push_back({"", HUDFormat::clockGHz(ghz), accent});
    const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
    model.leftWing.push_back({"TMP", HUDFormat::temperatureCompact(input.temperatureUnit, celsius),
                              KesraColorSemantics::forTemperature(celsius)});

    model.rightWing.push_back({"RAM",
                               formatCompact(input.memoryDisplayFormat, snapshot.memory.usedBytes, snapshot.memory.usedPercent()),
                               HUDColorRules::memoryPressure(snapshot.memory.pressureLevel)});
    if (input.isVexoMemraInstalled && input.isMetricEnabled(KesraMetricKind::virtualMemory)) {
        model.rightWing.push_back({"VM", input.virtualMemorySummary.compactVirtualUsedToken(),
                                   HUDColorRules::virtualMemory(input.virtualMemorySummary)});
    }
    model.rightWing.push_back({"GPU", HUDFormat::percent(snapshot.gpu.deviceUtilizationPercent), HUDColorRules::cyan()});
    // Power wins over the fan. The fan reading appears only when there is no headline wattage and
    // a fan speed is known; it is divided by 1000 and shown with one decimal and a "k".
    if (input.headlineWatts) {
        model.rightWing.push_back({"", HUDFormat::whole(*input.headlineWatts, "W"), VexoGlassTokens::warning()});
    } else if (const auto rpm = snapshot.thermal.maxFanRPM()) {
        model.rightWing.push_back({"F", HUDFormat::fixed(*rpm / 1000, 1, "k"), VexoGlassTokens::textPrimary()});
    }
    return model;
}

}  // namespace vexo
