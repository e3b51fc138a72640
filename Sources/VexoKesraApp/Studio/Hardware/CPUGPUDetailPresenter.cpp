/*
 * Turns a snapshot, the telemetry history and the settings into display-ready structures for the
 * CPU/GPU detail page: a CPU summary with four percentage blocks and a sparkline, a per-core
 * matrix grouped by cluster, and a GPU card. The functions keep no state and only map inputs to
 * values. Percentages arrive on a 0–100 scale and leave as text plus a 0–1 fraction; a non-finite
 * value shows as OverviewFormat::missing with a zero bar. Labels are chosen between English and
 * Turkish through vexoText.
 */
#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

QColor blue() { return QColor(124, 164, 255); }

std::string percentText(double value) {
    // NaN or infinity shows the missing marker rather than printing nan or inf.
    if (!std::isfinite(value)) return OverviewFormat::missing;
    // Example: 42.36 becomes "42.4%"; the doubled percent sign prints a literal one.
    return CLocaleFormat::printf("%.1f%%", value);
}

}  // namespace

CPUGPUDetailPresenter::Page CPUGPUDetailPresenter::page(const SystemKesraSnapshot& snapshot) {
    // Each section of the page is offered only when its part of the snapshot reports itself
    // available.
    return {snapshot.silicon.isAvailable, snapshot.metalMemory.isAvailable};
}

std::vector<TelemetryHistoryPoint> CPUGPUDetailPresenter::historyWindow(const std::vector<TelemetryHistoryPoint>& history) {
    // Comparing before subtracting keeps the size_t from wrapping. Example: for a window count of
    // 30 and 100 points, first is 70 and the last 30 points are kept; 20 points are kept whole.
    const std::size_t first = history.size() > historyWindowCount ? history.size() - historyWindowCount : 0;
    return {history.begin() + static_cast<std::ptrdiff_t>(first), history.end()};
}

CPUGPUDetailPresenter::MetricBlock CPUGPUDetailPresenter::metricBlock(std::string title, double value,
                                                                      const QColor& color) {
    // Example: 37.5 gives "37.5%" and a fraction of 0.375; NaN gives the missing text and 0.
    return {std::move(title), percentText(value), std::isfinite(value) ? value / 100 : 0, color};
}

CPUGPUDetailPresenter::Summary CPUGPUDetailPresenter::summary(const HardwareProfile& profile,
                                                              const SystemKesraSnapshot& snapshot,
                                                              const std::vector<TelemetryHistoryPoint>& history,
                                                              const KesraAppConfiguration& config,
                                                              VexoLanguage language) {
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const CPUSnapshot& cpu = snapshot.cpu;
    Summary summary;
    // The chip name goes through printable before display, like the GPU model name below.
    summary.chipName = ForeignText::printable(profile.chipName);
    summary.subtitle = profile.coreSummary() + " • " + profile.architecture;
    summary.loadLabel = vexoText("Load Averages (1m / 5m / 15m)", "Yük Ortalamaları (1dk / 5dk / 15dk)", language);
    // Load averages are plain numbers, not percentages, printed with two decimals each.
    summary.loadAverages =
        CLocaleFormat::printf("%.2f  •  %.2f  •  %.2f", cpu.loadAverage1m, cpu.loadAverage5m, cpu.loadAverage15m);
    summary.accent = accent;
    summary.blocks = {
        metricBlock(vexoText("Total CPU", "Toplam CPU", language), cpu.totalPercent(), accent),
        metricBlock(vexoText("User Space", "Kullanıcı", language), cpu.userPercent, VexoGlassTokens::accentCyan()),
        metricBlock(vexoText("Kernel / System", "Çekirdek / Sistem", language), cpu.systemPercent,
                    VexoGlassTokens::warning()),
        metricBlock(vexoText("Idle", "Boşta", language), cpu.idlePercent, VexoGlassTokens::textSecondary()),
    };
    // The sparkline takes raw cpuPercent values from the same trimmed window the GPU card uses.
    for (const TelemetryHistoryPoint& point : historyWindow(history)) summary.sparkline.push_back(point.cpuPercent);
    return summary;
}

QColor CPUGPUDetailPresenter::tileColor(double percent, const QColor& groupColor) {
    // Bands are tested from the top, so exactly 88 is danger and exactly 70 is warning. Example:
    // 95 → danger, 75 → warning, 50 → the group's color.
    if (percent >= 88) return VexoGlassTokens::danger();
    if (percent >= 70) return VexoGlassTokens::warning();
    return groupColor;
}

CPUGPUDetailPresenter::CoreTile CPUGPUDetailPresenter::coreTile(const CoreLoadEntry& entry, const QColor& groupColor) {
    const double total = entry.totalPercent();
    // index is zero-based, so index 0 is labelled Core 1.
    return {entry.id, "Core " + std::to_string(entry.index + 1), OverviewFormat::whole(total) + "%", total / 100,
            tileColor(total, groupColor)};
}

CPUGPUDetailPresenter::Matrix CPUGPUDetailPresenter::matrix(const CPUSnapshot& cpu, const KesraAppConfiguration& config,
                                                            VexoLanguage language) {
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    struct Kind {
        CoreClusterKind cluster;
        const char* en;
        const char* tr;
        QColor color;
    };
    // The array order fixes the group order: performance, efficiency, unified. Efficiency tiles
    // take cyan; the other two take the palette accent.
    const Kind kinds[] = {
        {CoreClusterKind::performance, "Performance Cores (", "Performans Çekirdekleri (", accent},
        {CoreClusterKind::efficiency, "Efficiency Cores (", "Verimlilik Çekirdekleri (", VexoGlassTokens::accentCyan()},
        {CoreClusterKind::unified, "CPU Cores (", "CPU Çekirdekleri (", accent},
    };
    Matrix matrix;
    matrix.title = vexoText("Per-Core Real-Time Utilization", "Çekirdek Bazlı Canlı Kullanım", language);
    for (const Kind& kind : kinds) {
        CoreGroup group{kind.cluster, {}, kind.color, {}};
        for (const CoreLoadEntry& entry : cpu.perCore) {
            if (entry.cluster == kind.cluster) group.tiles.push_back(coreTile(entry, kind.color));
        }
        // A cluster with no cores gets no group, so a machine with only unified cores shows one
        // group and no averages line.
        if (group.tiles.empty()) continue;
        // The averages line is written only when performance cores exist, and it then shows both
        // averages even if no efficiency cores were found.
        if (kind.cluster == CoreClusterKind::performance) {
            matrix.averages = "P-Core Avg: " + OverviewFormat::whole(cpu.performanceAveragePercent) +
                              "%  •  E-Core Avg: " + OverviewFormat::whole(cpu.efficiencyAveragePercent) + "%";
        }
        // Example: eight performance tiles in English give "Performance Cores (8)".
        group.title = vexoText(kind.en, kind.tr, language) + std::to_string(group.tiles.size()) + ")";
        matrix.groups.push_back(std::move(group));
    }
    return matrix;
}

CPUGPUDetailPresenter::GPU CPUGPUDetailPresenter::gpu(const SystemKesraSnapshot& snapshot,
                                                      const std::vector<TelemetryHistoryPoint>& history,
                                                      const KesraAppConfiguration& config, VexoLanguage language) {
    const GPUSnapshot& gpu = snapshot.gpu;
    const QColor cyan = VexoGlassTokens::accentCyan();
    GPU card;
    card.title = ForeignText::printable(gpu.modelName);
    // Without a GPU reading card.temperature stays empty and no temperature line is offered.
    if (const auto celsius = snapshot.thermal.gpuAverageCelsius) {
        card.temperature = Temperature{"GPU Temp: " + format(config.temperatureUnit, *celsius, 1),
                                       KesraColorSemantics::forTemperature(celsius)};
    }
    card.blocks = {
        metricBlock(vexoText("Device Utilization", "GPU Kullanımı", language), gpu.deviceUtilizationPercent, cyan),
        metricBlock("Renderer", gpu.rendererUtilizationPercent, blue()),
        metricBlock("Tiler", gpu.tilerUtilizationPercent, VexoGlassTokens::accentViolet()),
    };
    card.inUseLabel = vexoText("In-Use GPU Memory:", "Aktif GPU Belleği:", language);
    card.inUseValue = VexoByteFormatter::format(gpu.inUseMemoryBytes);
    card.allocatedLabel = vexoText("Allocated Memory:", "Ayrılan Bellek:", language);
    card.allocatedValue = VexoByteFormatter::format(gpu.allocatedMemoryBytes);
    for (const TelemetryHistoryPoint& point : historyWindow(history)) card.sparkline.push_back(point.gpuPercent);
    return card;
}

}  // namespace vexo
