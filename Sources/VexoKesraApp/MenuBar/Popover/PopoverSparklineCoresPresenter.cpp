/*
 * Builds the sparkline card's display model from one snapshot, the telemetry history, the
 * configuration and the hardware profile. It keeps no state.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

PopoverSparklineCoresPresenter::Model PopoverSparklineCoresPresenter::present(
    const SystemKesraSnapshot& snapshot, const std::vector<TelemetryHistoryPoint>& history,
    const KesraAppConfiguration& config, const HardwareProfile& profile, VexoLanguage language) {
    Model model;
    model.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    model.cpuTitle = "CPU " + PopoverFormat::percent(snapshot.cpu.totalPercent());
    model.cpuSplit = "U " + PopoverFormat::percent(snapshot.cpu.userPercent) + " · S " +
                     PopoverFormat::percent(snapshot.cpu.systemPercent);
    // Takes at most the last historyWindow points. With 100 points, first is 40 and indices 40 to
    // 99 are used; with 30 points, all of them are used.
    const std::size_t first = history.size() > historyWindow ? history.size() - historyWindow : 0;
    for (std::size_t i = first; i < history.size(); ++i) {
        model.cpuValues.push_back(history[i].cpuPercent);
        // Points without a temperature are skipped, so the thermal series can be shorter than the
        // CPU series.
        if (history[i].cpuTempCelsius) model.thermalValues.push_back(*history[i].cpuTempCelsius);
    }
    const auto temperature = snapshot.thermal.headlineCelsius();
    model.thermalTitle = vexoText("Thermal", "Sıcaklık", language);
    model.thermalColor = KesraColorSemantics::forTemperature(temperature);
    // A missing or non-finite headline temperature shows "--". The colour is still chosen from the
    // optional value.
    model.thermalValue = temperature && std::isfinite(*temperature) ? format(config.temperatureUnit, *temperature, 1)
                                                                     : "--";
    model.showsPerCore = !snapshot.cpu.perCore.empty();
    model.perCoreTitle = vexoText("Per-Core Activity", "Çekirdek Aktivitesi", language);
    // The cluster summary is set only when the profile reports at least one performance core.
    if (profile.performanceCores >= 1) {
        model.clusterSummary = "P-Core " + PopoverFormat::percent(snapshot.cpu.performanceAveragePercent) +
                               " · E-Core " + PopoverFormat::percent(snapshot.cpu.efficiencyAveragePercent);
    }
    model.cores = snapshot.cpu.perCore;
    model.efficiencyColor = PopoverFormat::cyan();
    return model;
}

}  // namespace vexo
