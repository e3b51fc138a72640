/*
 * Builds the top bar model: the thermal dot colour, then one reading per enabled metric in the
 * stored order. item maps each metric kind to a label, formatted value and colour. It returns
 * nothing when the data behind clock, virtual memory, fan, power or battery is absent, and present
 * drops those entries.
 */
#include "VexoKesraApp/HUD/HUDTopBarPresenter.hpp"

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

// Also used on its own for single readings; it reads only the input, so repeated calls give the
// same result.
std::optional<HUDReading> HUDTopBarPresenter::item(KesraMetricKind metric, const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    switch (metric) {
        case KesraMetricKind::cpu: {
            const double c = snapshot.cpu.totalPercent();
            return HUDReading{"CPU", HUDFormat::percent(c), HUDColorRules::cpuLoad(c, HUDColorRules::accent(input.hud.palette))};
        }
        case KesraMetricKind::clock: {
            // An absent headline clock drops the item rather than showing a placeholder.
            const auto ghz = snapshot.silicon.headlineClockGHz();
            if (!ghz) return std::nullopt;
            return HUDReading{"CLK", HUDFormat::clockGHz(ghz), HUDColorRules::accent(input.hud.palette)};
        }
        case KesraMetricKind::memory:
            // The RAM text follows the user's memoryDisplayFormat, given both the byte count and
            // the percentage to choose from.
            return HUDReading{"RAM",
                              formatCompact(input.memoryDisplayFormat, snapshot.memory.usedBytes, snapshot.memory.usedPercent()),
                              HUDColorRules::memoryPressure(snapshot.memory.pressureLevel)};
        case KesraMetricKind::virtualMemory: {
            // Without VexoMemra there is no VRAM item; otherwise the text joins the compact token
            // and the percentage with "/".
            if (!input.isVexoMemraInstalled) return std::nullopt;
            const auto& summary = input.virtualMemorySummary;
            return HUDReading{"VRAM", summary.compactVirtualUsedToken() + "/" + HUDFormat::percent(summary.virtualUsedPercent()),
                              HUDColorRules::virtualMemory(summary)};
        }
        case KesraMetricKind::temperature: {
            const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
            // Temperature is shown with no decimals, after the same finite check the other layouts
            // use.
            return HUDReading{"TMP", HUDFormat::temperature(input.temperatureUnit, celsius, 0),
                              KesraColorSemantics::forTemperature(celsius)};
        }
        case KesraMetricKind::gpu:
            return HUDReading{"GPU", HUDFormat::percent(snapshot.gpu.deviceUtilizationPercent), HUDColorRules::cyan()};
        case KesraMetricKind::fan: {
            const auto rpm = snapshot.thermal.maxFanRPM();
            if (!rpm) return std::nullopt;
            return HUDReading{"FAN", HUDFormat::whole(*rpm), VexoGlassTokens::textPrimary()};
        }
        case KesraMetricKind::power:
            if (!input.headlineWatts) return std::nullopt;
            return HUDReading{"PWR", HUDFormat::whole(*input.headlineWatts, "W"), VexoGlassTokens::warning()};
        case KesraMetricKind::network:
            return HUDReading{"↓", VexoByteFormatter::formatRate(snapshot.network.downloadBytesPerSec),
                              HUDColorRules::networkBlue()};
        case KesraMetricKind::disk:
            // Disk shows the sum of the read and write rates as one rate.
            return HUDReading{"SSD",
                              VexoByteFormatter::formatRate(snapshot.disk.readBytesPerSec + snapshot.disk.writeBytesPerSec),
                              HUDColorRules::violet()};
        case KesraMetricKind::battery: {
            const auto& battery = snapshot.battery;
            if (!battery.hasBattery) return std::nullopt;
            // The charge turns to the danger colour at 20% and below; only 21% and above shows
            // success.
            return HUDReading{"BAT", std::to_string(battery.chargePercent) + "%",
                              battery.chargePercent > 20 ? VexoGlassTokens::success() : VexoGlassTokens::danger()};
        }
    }
    // Reached only for a value outside the enumerators, which is treated as absent.
    return std::nullopt;
}

HUDTopBarPresenter::Model HUDTopBarPresenter::present(const DesktopHUDInput& input) {
    Model model;
    model.thermalDot = KesraColorSemantics::forThermalState(input.snapshot.thermal.systemState);
    // Follows enabledMetrics as stored, so a metric listed twice would yield two items.
    for (const KesraMetricKind metric : input.hud.enabledMetrics) {
        if (auto reading = item(metric, input)) model.items.push_back({metric, std::move(*reading)});
    }
    return model;
}

}  // namespace vexo
