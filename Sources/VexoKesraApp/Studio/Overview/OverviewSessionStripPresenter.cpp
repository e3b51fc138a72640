/*
 * Turns a session telemetry summary into the session strip's model. It holds a title in the
 * configured palette's accent, a duration and sample-count line, four pills and a reset tooltip.
 * Each pill has a title translated through vexoText, a peak value, a secondary sub line and a
 * colour. An absent or non-finite figure shows OverviewFormat::missing instead of a number.
 */
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

std::string OverviewSessionStripPresenter::durationLine(const SessionTelemetrySummary& summary) {
    // A NaN or infinite duration is shown as zero seconds rather than passed to the formatter.
    const double seconds = std::isfinite(summary.durationSeconds) ? summary.durationSeconds : 0;
    return VexoByteFormatter::formatDuration(seconds) + " • " + std::to_string(summary.sampleCount) + " samples";
}

OverviewSessionStripPresenter::Model OverviewSessionStripPresenter::present(const SessionTelemetrySummary& summary,
                                                                            const KesraAppConfiguration& config,
                                                                            VexoLanguage language) {
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const TemperatureUnit unit = config.temperatureUnit;
    // Converts to the configured unit; an absent or non-finite Celsius value gives the missing
    // marker. The peak is given one decimal and the average none.
    const auto temperature = [unit](std::optional<double> celsius, int decimals) -> std::string {
        if (!celsius || !std::isfinite(*celsius)) return OverviewFormat::missing;
        return format(unit, *celsius, decimals);
    };

    Pill cpu{vexoText("Peak CPU", "Tepe CPU", language), OverviewFormat::whole(summary.peakCPUPercent) + "%",
             "Avg " + OverviewFormat::whole(summary.avgCPUPercent) + "%", accent};
    Pill temp{vexoText("Peak Temp", "Tepe Sıcaklık", language), temperature(summary.peakTempCelsius, 1),
              "Avg " + temperature(summary.avgTempCelsius, 0), KesraColorSemantics::forTemperature(summary.peakTempCelsius)};
    // The clock pill's sub line shows the peak fan speed as a whole number when present, else the
    // missing marker.
    Pill clock{vexoText("Peak Clock", "Tepe Frekans", language), KesraStudioViewModel::formatClock(summary.peakPCoreMHz),
               summary.peakFanRPM ? "Fan " + OverviewFormat::whole(*summary.peakFanRPM) : OverviewFormat::missing,
               VexoGlassTokens::accentCyan()};
    // The power pill's sub line prefers the energy estimate with two decimals, e.g. 3.456 gives
    // "3.46 Wh". Without a finite estimate it uses the average watts with one decimal, e.g. "Avg
    // 12.3W", and otherwise the missing marker.
    std::string energy = OverviewFormat::missing;
    if (summary.estimatedWattHours && std::isfinite(*summary.estimatedWattHours)) {
        energy = CLocaleFormat::fixed(*summary.estimatedWattHours, 2) + " Wh";
    } else if (summary.avgWatts && std::isfinite(*summary.avgWatts)) {
        energy = "Avg " + CLocaleFormat::fixed(*summary.avgWatts, 1) + "W";
    }
    Pill power{vexoText("Peak Power", "Tepe Güç", language), OverviewFormat::watts(summary.peakWatts), energy,
               VexoGlassTokens::warning()};
    return Model{vexoText("Session Peaks & Energy", "Oturum Tepe & Enerji", language), accent, durationLine(summary),
                 {cpu, temp, clock, power}, vexoText("Reset Session Stats", "Oturum İstatistiklerini Sıfırla", language)};
}

}  // namespace vexo
