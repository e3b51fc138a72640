/*
 * Builds the compact card's model from one `DesktopHUDInput`. `present` reads the snapshot, the
 * HUD settings and the enabled metrics. It fills the header, up to three gauges, an optional trend
 * and an ordered row list. `clockText` formats the clock row. The model holds only strings,
 * colours and numbers, ready for `HUDCompactCardLayout`.
 */
#include "VexoKesraApp/HUD/HUDCompactCardPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

std::string HUDCompactCardPresenter::clockText(const SiliconClockPowerSnapshot& silicon) {
    std::string text = HUDFormat::missing;
    // An absent clock becomes 0, and 0, negatives, NaN and infinity all keep the missing text. For
    // example, 850 gives "850 MHz" and 3228 gives 3.228, shown as "3.23 GHz".
    if (const double p = silicon.pCoreMHz.value_or(0); p > 0 && std::isfinite(p)) {
        text = p < 1000 ? HUDFormat::fixed(p, 0, " MHz") : HUDFormat::fixed(p / 1000, 2, " GHz");
    }
    // The GPU suffix is appended even when the P-core part is missing.
    if (silicon.gpuMHz) text += " · GPU " + HUDFormat::whole(*silicon.gpuMHz) + "M";
    return text;
}

HUDCompactCardPresenter::Model HUDCompactCardPresenter::present(const DesktopHUDInput& input) {
    const auto& snapshot = input.snapshot;
    const auto& hud = input.hud;
    Model model;
    model.accent = HUDColorRules::accent(hud.palette);

    // Header.
    model.header.thermalDot = KesraColorSemantics::forThermalState(snapshot.thermal.systemState);
    model.header.showsLock = hud.isPositionLocked;
    // The badge needs both a known headline wattage and the power metric switched on.
    if (input.headlineWatts && input.isMetricEnabled(KesraMetricKind::power)) {
        model.header.powerBadge = HUDFormat::fixed(*input.headlineWatts, 0, "W");
    }
    model.header.openStudioHelp = vexoText("Open VexoKesra Studio", "VexoKesra Stüdyo'yu Aç", input.language);

    // Gauges: the GPU gauge stands in for whichever of the first three is switched off.
    const double cpu = snapshot.cpu.totalPercent();
    const double memory = snapshot.memory.usedPercent();
    const auto celsius = HUDFormat::finiteCelsius(snapshot.thermal.headlineCelsius());
    const double gpu = snapshot.gpu.deviceUtilizationPercent;
    const bool cpuOn = input.isMetricEnabled(KesraMetricKind::cpu);
    const bool memoryOn = input.isMetricEnabled(KesraMetricKind::memory);
    const bool temperatureOn = input.isMetricEnabled(KesraMetricKind::temperature);
    // Gauge progress is a fraction of one, so 45 % becomes 0.45.
    if (cpuOn) model.gauges.push_back({cpu / 100, HUDColorRules::cpuLoad(cpu, model.accent), HUDFormat::percent(cpu), "CPU"});
    if (memoryOn) {
        model.gauges.push_back({memory / 100, HUDColorRules::memoryPressure(snapshot.memory.pressureLevel),
                                formatCompact(input.memoryDisplayFormat, snapshot.memory.usedBytes, memory), "RAM"});
    }
    if (temperatureOn) {
        model.gauges.push_back({HUDFormat::temperatureProgress(celsius), KesraColorSemantics::forTemperature(celsius),
                                HUDFormat::temperatureCompact(input.temperatureUnit, celsius), "TMP"});
    }
    // With CPU, RAM and TMP all on, the GPU gauge is dropped. If any of them is off, GPU fills
    // that place, so there are never more than three gauges.
    if (input.isMetricEnabled(KesraMetricKind::gpu) && !(cpuOn && memoryOn && temperatureOn)) {
        model.gauges.push_back({gpu / 100, HUDColorRules::cpuLoad(gpu, HUDColorRules::cyan()), HUDFormat::percent(gpu), "GPU"});
    }

    // Trend row: the CPU sparkline, and the per-core bars beside it.
    if (hud.showSparklines && input.historyCount >= 2) {
        Trend trend;
        if (input.hardwareProfile.performanceCores >= 1) {
            trend.clusterText = "P" + HUDFormat::whole(snapshot.cpu.performanceAveragePercent) + " E" +
                                HUDFormat::whole(snapshot.cpu.efficiencyAveragePercent);
        }
        trend.cpuValues = input.recentCPUPercent(45);
        // Cores are set only with per-core bars enabled and a non-empty per-core list. The title
        // is set regardless.
        if (hud.showPerCoreBars && !snapshot.cpu.perCore.empty()) trend.cores = snapshot.cpu.perCore;
        trend.coresTitle = vexoText("CORES", "ÇEKİRDEK", input.language);
        model.trend = std::move(trend);
    }

    // Row list.
    const auto& summary = input.virtualMemorySummary;
    // Swap counts as in use here, so VexoMemra's card can show while its metric is off.
    const bool virtualMemoryInUse = summary.activeDiskPoolCount > 0 || summary.mountedSparseDiskCount > 0 ||
                                    summary.mountedRAMDiskCount > 0 || summary.swapUsedBytes > 0;
    if (input.isVexoMemraInstalled && (input.isMetricEnabled(KesraMetricKind::virtualMemory) || virtualMemoryInUse)) {
        model.virtualMemory = HUDVirtualMemoryCardPresenter::present(summary, true, input.language);
    }
    // The row needs a P-core clock value to be present. A present 0 still yields a row, with the
    // missing text.
    if (input.isMetricEnabled(KesraMetricKind::clock) && snapshot.silicon.pCoreMHz) {
        model.rows.push_back({"clock", "gauge.with.needle.fill", "CLK", clockText(snapshot.silicon), model.accent});
    }
    if (memoryOn) {
        model.rows.push_back({"memory", "memorychip", "RAM",
                              VexoByteFormatter::format(snapshot.memory.usedBytes) + " / " +
                                  VexoByteFormatter::format(snapshot.memory.totalBytes),
                              HUDColorRules::memoryPressure(snapshot.memory.pressureLevel)});
    }
    if (input.isMetricEnabled(KesraMetricKind::gpu)) {
        std::string value = HUDFormat::percent(gpu);
        // The GPU temperature is appended only when finite.
        if (const auto gpuCelsius = HUDFormat::finiteCelsius(snapshot.thermal.gpuAverageCelsius)) {
            value += " · " + HUDFormat::temperatureCompact(input.temperatureUnit, gpuCelsius);
        }
        model.rows.push_back({"gpu", "sparkles.rectangle.stack", "GPU", value, HUDColorRules::cyan()});
    }
    if (input.isMetricEnabled(KesraMetricKind::fan) && !snapshot.thermal.fans.empty()) {
        std::string value;
        // Fan speeds are joined in snapshot order. For example, 1200 and 1350 give "1200 / 1350
        // RPM".
        for (const auto& fan : snapshot.thermal.fans) {
            if (!value.empty()) value += " / ";
            value += HUDFormat::whole(fan.currentRPM);
        }
        model.rows.push_back({"fan", "fanblades.fill", vexoText("FAN", "FAN", input.language), value + " RPM",
                              VexoGlassTokens::textPrimary()});
    }
    if (input.isMetricEnabled(KesraMetricKind::network)) {
        model.rows.push_back({"network", "arrow.up.arrow.down", vexoText("NET", "AĞ", input.language),
                              "↓" + VexoByteFormatter::formatRate(snapshot.network.downloadBytesPerSec) + " ↑" +
                                  VexoByteFormatter::formatRate(snapshot.network.uploadBytesPerSec),
                              HUDColorRules::networkBlue()});
    }
    if (input.isMetricEnabled(KesraMetricKind::disk)) {
        model.rows.push_back({"disk", "internaldrive", "SSD",
                              "R " + VexoByteFormatter::formatRate(snapshot.disk.readBytesPerSec) + " · W " +
                                  VexoByteFormatter::formatRate(snapshot.disk.writeBytesPerSec),
                              HUDColorRules::lilac()});
    }
    if (input.isMetricEnabled(KesraMetricKind::battery) && snapshot.battery.hasBattery) {
        const auto& battery = snapshot.battery;
        model.rows.push_back({"battery", "battery.75percent", "BAT",
                              std::string(battery.isCharging ? "⚡" : "") + std::to_string(battery.chargePercent) + "% · " +
                                  HUDFormat::whole(battery.healthPercent) + "% H",
                              battery.chargePercent > 20 ? VexoGlassTokens::success() : VexoGlassTokens::danger()});
    }
    const auto& pinned = input.pinnedSensorReadings;
    // Only the first three pinned readings become rows, and each row's id is the reading's own id.
    for (std::size_t index = 0; index < pinned.size() && index < 3; ++index) {
        const auto& reading = pinned[index];
        const auto celsiusReading = HUDFormat::finiteCelsius(reading.celsius);
        // The sensor key goes through `ForeignText::printable` before it becomes the label.
        model.rows.push_back({reading.id, "pin.fill", ForeignText::printable(reading.key),
                              HUDFormat::temperature(input.temperatureUnit, celsiusReading, 1),
                              KesraColorSemantics::forTemperature(celsiusReading)});
    }
    return model;
}

}  // namespace vexo
