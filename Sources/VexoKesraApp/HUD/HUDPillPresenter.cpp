/*
 * Builds the pill's model from one HUD input. present walks the enabled metrics in their stored
 * order and asks cell for each reading. Metrics that yield none are skipped, so divider flags and
 * the sparkline follow only the cells that remain. cell maps each metric kind to a label, a
 * formatted value and a colour. Fan and power show HUDFormat::missing when their data is absent
 * instead of dropping the cell.
 */
#include "VexoKesraApp/HUD/HUDPillPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

std::optional<HUDReading> HUDPillPresenter::cell(KesraMetricKind metric, const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    const QColor accent = HUDColorRules::accent(input.hud.palette);
    switch (metric) {
        case KesraMetricKind::cpu: {
            const double c = snapshot.cpu.totalPercent();
            return HUDReading{"CPU", HUDFormat::percent(c), HUDColorRules::cpuLoad(c, accent)};
        }
        case KesraMetricKind::clock:
            return HUDReading{"GHZ", HUDFormat::clockGHz(snapshot.silicon.headlineClockGHz()), accent};
        case KesraMetricKind::memory:
            return HUDReading{"RAM",
                              formatCompact(input.memoryDisplayFormat, snapshot.memory.usedBytes, snapshot.memory.usedPercent()),
                              HUDColorRules::memoryPressure(snapshot.memory.pressureLevel)};
        case KesraMetricKind::virtualMemory: {
            // This is the only case that can yield no cell; present then skips it, along with any
            // divider it would have had.
            if (!input.isVexoMemraInstalled) return std::nullopt;
            const auto& summary = input.virtualMemorySummary;
            // With the percent memory format this shows the virtual used percent; any other format
            // uses the compact token.
            const std::string value = input.memoryDisplayFormat == MemoryDisplayFormat::percent
                                          ? HUDFormat::percent(summary.virtualUsedPercent())
                                          : summary.compactVirtualUsedToken();
            return HUDReading{"VRAM", value, HUDColorRules::virtualMemory(summary)};
        }
        case KesraMetricKind::temperature: {
            const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
            return HUDReading{"TMP", HUDFormat::temperature(input.temperatureUnit, celsius, 0),
                              KesraColorSemantics::forTemperature(celsius)};
        }
        case KesraMetricKind::gpu:
            return HUDReading{"GPU", HUDFormat::percent(snapshot.gpu.deviceUtilizationPercent), HUDColorRules::cyan()};
        case KesraMetricKind::fan: {
            std::string value = HUDFormat::missing;
            if (const auto rpm = snapshot.thermal.maxFanRPM()) {
                // Speeds of 1000 rpm or more are divided by 1000 and shown with one decimal and a
                // "k". Lower speeds are shown truncated with no suffix.
                value = *rpm >= 1000 ? HUDFormat::fixed(*rpm / 1000, 1, "k") : HUDFormat::truncated(*rpm);
            }
            return HUDReading{"FAN", value, VexoGlassTokens::textPrimary()};
        }
        case KesraMetricKind::power:
            return HUDReading{"PWR", input.headlineWatts ? HUDFormat::whole(*input.headlineWatts, "W") : HUDFormat::missing,
                              VexoGlassTokens::warning()};
        case KesraMetricKind::network:
            // Only the download rate is shown, after a down arrow.
            return HUDReading{"NET", "↓" + VexoByteFormatter::formatRate(snapshot.network.downloadBytesPerSec),
                              HUDColorRules::networkBlue()};
        case KesraMetricKind::disk:
            return HUDReading{"SSD",
                              VexoByteFormatter::formatRate(snapshot.disk.readBytesPerSec + snapshot.disk.writeBytesPerSec),
                              HUDColorRules::violet()};
        case KesraMetricKind::battery: {
            const auto& battery = snapshot.battery;
            if (!battery.hasBattery) {
                // A machine without a battery runs on AC: nothing to warn about.
                return HUDReading{"BAT", "AC", VexoGlassTokens::success()};
            }
            // Example: 21% shows in the success colour, while 20% or less shows in the danger
            // colour.
            return HUDReading{"BAT", std::to_string(battery.chargePercent) + "%",
                              battery.chargePercent > 20 ? VexoGlassTokens::success() : VexoGlassTokens::danger()};
        }
    }
    // Every listed case returns, so this is reached only for a value outside them, which yields no
    // cell.
    return std::nullopt;
}

HUDPillPresenter::Model HUDPillPresenter::present(const DesktopHUDInput& input) {
    Model model;
    model.accent = HUDColorRules::accent(input.hud.palette);
    for (const KesraMetricKind metric : input.hud.enabledMetrics) {
        auto reading = cell(metric, input);
        if (!reading) continue;
        // dividerBefore is true once any earlier cell was kept, so skipped metrics never cause a
        // leading or doubled divider.
        Cell entry{metric, std::move(*reading), !model.cells.empty(), std::nullopt};
        // The sparkline needs sparklines enabled and at least two history samples; it then asks
        // for the 24 most recent CPU percentages.
        if (metric == KesraMetricKind::cpu && input.hud.showSparklines && input.historyCount >= 2) {
            entry.sparkline = input.recentCPUPercent(24);
        }
        model.cells.push_back(std::move(entry));
    }
    return model;
}

}  // namespace vexo
