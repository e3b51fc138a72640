/*
 * Turns the windowed telemetry history, the latest snapshot and the app configuration into the
 * timeline card's Model, with each text in the chosen language through vexoText. present always
 * fills title, subtitle, legend, collapse label and symbol and the selected window; then a
 * collapsed configuration gets only the one-line summary from collapsedSummary, while an expanded
 * one gets four series built from the history.
 */
#include "VexoKesraApp/Studio/Overview/OverviewTimelinePresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::string OverviewTimelinePresenter::collapsedSummary(const SystemKesraSnapshot& snapshot, TemperatureUnit unit,
                                                        VexoLanguage language) {
    // Each percentage is formatted as a whole number; the Turkish text puts the sign before it, so
    // 42 reads %42 there and 42% in English.
    const std::string cpu = OverviewFormat::whole(snapshot.cpu.totalPercent());
    const std::string ram = OverviewFormat::whole(snapshot.memory.usedPercent());
    const std::string gpu = OverviewFormat::whole(snapshot.gpu.deviceUtilizationPercent);
    const auto headline = snapshot.thermal.headlineCelsius();
    // A missing or non-finite headline temperature shows OverviewFormat::missing; otherwise format
    // renders it in the configured unit.
    const std::string temperature =
        headline && std::isfinite(*headline) ? format(unit, *headline, 0) : std::string(OverviewFormat::missing);
    return vexoText("Live chart collapsed to minimize CPU/GPU redraws. CPU " + cpu + "% · RAM " + ram + "% · GPU " + gpu +
                        "% · " + temperature,
                    "CPU/GPU çizim yükünü azaltmak için canlı grafik gizlendi. CPU %" + cpu + " · RAM %" + ram +
                        " · GPU %" + gpu + " · " + temperature,
                    language);
}

OverviewTimelinePresenter::Model OverviewTimelinePresenter::present(const std::vector<TelemetryHistoryPoint>& history,
                                                                    double chartWindowSeconds,
                                                                    const SystemKesraSnapshot& snapshot,
                                                                    const KesraAppConfiguration& config,
                                                                    VexoLanguage language) {
    Model model;
    // Counts the points passed in, so 120 points in the window give a subtitle ending in (120
    // samples).
    const std::string count = std::to_string(history.size());
    model.title = vexoText("Real-Time Telemetry Timeline", "Canlı Telemetri Zaman Çizelgesi", language);
    model.subtitle = vexoText("Live CPU, Memory, GPU & Thermal curves (" + count + " samples)",
                              "Canlı CPU, Bellek, GPU ve Sıcaklık eğrileri (" + count + " örnek)", language);
    model.collapsed = config.collapseHeavyCharts;
    model.collapseLabel = model.collapsed ? vexoText("Show Chart", "Grafiği Göster", language)
                                          : vexoText("Hide Chart", "Grafiği Gizle", language);
    model.collapseSymbol = model.collapsed ? "chevron.down.circle" : "chevron.up.circle";
    // Exact match against windowSeconds: 300 selects index 2, while a window in no segment, such
    // as 90, leaves selectedWindow empty.
    for (std::size_t i = 0; i < windowSeconds.size(); ++i) {
        if (windowSeconds[i] == chartWindowSeconds) model.selectedWindow = static_cast<int>(i);
    }

    // CPU takes the palette accent so the chart follows the HUD palette; legend and series below
    // must keep the same order and colours.
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const QColor cyan = QColor::fromRgb(56, 232, 255);
    model.legend = {{"CPU", accent}, {"RAM", VexoGlassTokens::warning()}, {"GPU", cyan}, {"TMP °C", VexoGlassTokens::danger()}};
    // Returning here leaves series empty and skips walking the history while the chart is hidden.
    if (model.collapsed) {
        model.summary = collapsedSummary(snapshot, config.temperatureUnit, language);
        return model;
    }
    // Redrawn only while the chart shows: one value per point and series.
    std::vector<double> cpu, ram, gpu, temperature;
    for (const auto& point : history) {
        cpu.push_back(point.cpuPercent);
        ram.push_back(point.memoryPercent);
        gpu.push_back(point.gpuPercent);
        // A missing CPU temperature becomes 0, so such points drop to the bottom of the 0 to 100
        // scale.
        temperature.push_back(point.cpuTempCelsius.value_or(0));
    }
    model.series = {{"cpu", "CPU", std::move(cpu), accent},
                    {"ram", "RAM", std::move(ram), VexoGlassTokens::warning()},
                    {"gpu", "GPU", std::move(gpu), cyan},
                    {"tmp", "TMP", std::move(temperature), VexoGlassTokens::danger()}};
    return model;
}

}  // namespace vexo
