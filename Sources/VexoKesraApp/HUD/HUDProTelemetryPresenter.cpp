/*
 * Turns one DesktopHUDInput into the pro telemetry model in a single pass with no shared state.
 * The header, the four gauges and the three mini tiles are always filled. The sparkline, per-core
 * and process sections depend on both a HUD setting and data being present, and the virtual-memory
 * card depends on VexoMemra being installed. Up to three pinned sensor tiles close the model. The
 * accent is computed first and reused for every CPU-load colour, and the enabled-metrics list is
 * never consulted.
 */
#include "VexoKesraApp/HUD/HUDProTelemetryPresenter.hpp"

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Maps the four thermal states to a localized word; the return after the switch catches any value
// outside the enumerators and shows it as nominal.
std::string thermalText(SystemThermalState state, VexoLanguage language) {
    switch (state) {
        case SystemThermalState::nominal: return vexoText("Nominal", "Serin", language);
        case SystemThermalState::fair: return vexoText("Warm", "Ilık", language);
        case SystemThermalState::serious: return vexoText("Hot", "Sıcak", language);
        case SystemThermalState::critical: return vexoText("Critical", "Kritik", language);
    }
    return vexoText("Nominal", "Serin", language);
}

}  // namespace

HUDProTelemetryPresenter::Model HUDProTelemetryPresenter::present(const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    const auto& hud = input.hud;
    const VexoLanguage language = input.language;
    Model model;
    // Set before the gauges because the CPU gauge and each process row colour their load with it.
    model.accent = HUDColorRules::accent(hud.palette);

    const auto state = snapshot.thermal.systemState;
    // The chip name goes through ForeignText::printable, as do process names and pinned sensor
    // keys further down.
    model.header = {"VexoKesra Pro HUD", ForeignText::printable(input.hardwareProfile.chipName),
                    thermalText(state, language), KesraColorSemantics::forThermalState(state)};

    const double cpu = snapshot.cpu.totalPercent();
    const double memory = snapshot.memory.usedPercent();
    // This single finite-checked reading feeds the TEMP gauge's progress, colour and text, and
    // also the sparkline colour, so they cannot disagree.
    const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
    const double gpu = snapshot.gpu.deviceUtilizationPercent;
    // Percentages are divided by 100 to give the gauge's fraction, so 42% CPU becomes 0.42; the
    // four gauges keep this CPU, RAM, TEMP, GPU order.
    model.gauges = {
        {cpu / 100, HUDColorRules::cpuLoad(cpu, model.accent), HUDFormat::percent(cpu), "CPU"},
        {memory / 100, HUDColorRules::memoryPressure(snapshot.memory.pressureLevel), HUDFormat::percent(memory), "RAM"},
        {HUDFormat::temperatureProgress(celsius), KesraColorSemantics::forTemperature(celsius),
         HUDFormat::temperatureCompact(input.temperatureUnit, celsius), "TEMP"},
        {gpu / 100, HUDColorRules::cyan(), HUDFormat::percent(gpu), "GPU"},
    };

    // Needs the setting on and at least two history points; otherwise sparklines stays empty and
    // the section is absent.
    if (hud.showSparklines && input.historyCount >= 2) {
        Sparklines sparklines;
        sparklines.cpuTitle = vexoText("CPU Load", "CPU Yükü", language);
        // The CPU series comes from recentCPUPercent(60), while the temperature series walks
        // recentHistory and skips points without a reading, so the two series can differ in
        // length.
        sparklines.cpuValues = input.recentCPUPercent(60);
        sparklines.temperatureTitle = vexoText("CPU Temp", "CPU Sıcaklık", language);
        for (const auto& point : input.recentHistory) {
            if (point.cpuTempCelsius) sparklines.temperatureValues.push_back(*point.cpuTempCelsius);
        }
        sparklines.temperatureColor = KesraColorSemantics::forTemperature(celsius);
        model.sparklines = std::move(sparklines);
    }

    // Skipped when the setting is off or the snapshot reports no cores; the load text shows the
    // one-minute average with one decimal.
    if (hud.showPerCoreBars && !snapshot.cpu.perCore.empty()) {
        model.perCore = PerCore{vexoText("Per-Core Load", "Çekirdek Bazlı Yük", language),
                                "Load " + HUDFormat::fixed(snapshot.cpu.loadAverage1m, 1), snapshot.cpu.perCore};
    }

    // A missing fan or power reading shows HUDFormat::missing instead of dropping the tile, so
    // miniTiles holds exactly three entries in fan, power, network order.
    const auto rpm = snapshot.thermal.maxFanRPM();
    model.miniTiles = {
        {"FAN", rpm ? HUDFormat::whole(*rpm, " RPM") : HUDFormat::missing, VexoGlassTokens::textPrimary()},
        {vexoText("POWER", "GÜÇ", language), input.headlineWatts ? HUDFormat::fixed(*input.headlineWatts, 1, " W") : HUDFormat::missing,
         VexoGlassTokens::warning()},
        {vexoText("NET", "AĞ", language), "↓" + VexoByteFormatter::formatRate(snapshot.network.downloadBytesPerSec),
         HUDColorRules::networkBlue()},
    };

    if (input.isVexoMemraInstalled) {
        // The card is built in its non-compact form, so its detail line is always present here.
        model.virtualMemory = HUDVirtualMemoryCardPresenter::present(input.virtualMemorySummary, false, language);
    }

    if (hud.showTopProcesses && !snapshot.topCPUProcesses.empty()) {
        Processes processes;
        processes.title = vexoText("Top Processes", "En Yoğun Süreçler", language);
        // At most three rows, taken in the order the snapshot lists the processes.
        for (std::size_t index = 0; index < snapshot.topCPUProcesses.size() && index < 3; ++index) {
            const auto& process = snapshot.topCPUProcesses[index];
            processes.rows.push_back({process, ForeignText::printable(process.name),
                                      HUDFormat::fixed(process.cpuPercent, 0, "%"),
                                      HUDColorRules::cpuLoad(process.cpuPercent, model.accent),
                                      VexoByteFormatter::format(process.memoryBytes)});
        }
        model.processes = std::move(processes);
    }

    const auto& pinned = input.pinnedSensorReadings;
    // At most three pinned readings are shown. Each one's Celsius value passes through
    // finiteCelsius before it is formatted with one decimal and coloured.
    for (std::size_t index = 0; index < pinned.size() && index < 3; ++index) {
        const auto reading = HUDFormat::finiteCelsius(pinned[index].celsius);
        model.pinnedTiles.push_back({"📌 " + ForeignText::printable(pinned[index].key),
                                     HUDFormat::temperature(input.temperatureUnit, reading, 1),
                                     KesraColorSemantics::forTemperature(reading)});
    }
    return model;
}

}  // namespace vexo
