/*
 * Turns one snapshot, with configuration and sparkline history, into six hero cards. all() returns
 * them in this order: CPU, memory, thermals, GPU, power and battery, then network and disk. Each
 * builder fills a Card's title, symbol and color and a trailing text or badge. It then adds either
 * a gauge with stat lines and a sparkline or, for network and disk, rate lines and an optional
 * volume. Labels go through vexoText for English or Turkish, and the temperature helpers turn
 * missing or non-finite readings into OverviewFormat::missing.
 */
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

using Card = OverviewHeroCardsPresenter::Card;
using StatLine = OverviewHeroCardsPresenter::StatLine;
using Trailing = OverviewHeroCardsPresenter::Trailing;

std::string heroPercentText(double value) {
    return OverviewFormat::whole(value) + "%";
}

// An absent reading and an infinite or NaN one both give OverviewFormat::missing instead of
// reaching the unit formatter.
std::string temperatureText(TemperatureUnit unit, std::optional<double> celsius, int decimals) {
    if (!celsius || !std::isfinite(*celsius)) return OverviewFormat::missing;
    return format(unit, *celsius, decimals);
}

std::string compactTemperature(TemperatureUnit unit, std::optional<double> celsius) {
    if (!celsius || !std::isfinite(*celsius)) return OverviewFormat::missing;
    return formatCompact(unit, *celsius);
}

Trailing badge(std::string text, QColor color) {
    return Trailing{Trailing::Kind::badge, std::move(text), std::move(color), KesraFontDescriptor::caption2(QFont::Bold)};
}

StatLine line(std::string label, std::string value, QColor color = VexoGlassTokens::textPrimary()) {
    return StatLine{std::move(label), std::move(value), std::move(color)};
}

// Collects one value per history point through the accessor and skips points where it yields
// nothing, so a series can be shorter than the history. The CPU, memory and GPU accessors always
// wrap their value, so they never skip; temperature and watts can.
template <class Value>
std::vector<double> series(const std::vector<TelemetryHistoryPoint>& points, Value value) {
    std::vector<double> values;
    values.reserve(points.size());
    for (const auto& point : points) {
        if (const std::optional<double> v = value(point)) values.push_back(*v);
    }
    return values;
}

QColor rgb(int red, int green, int blue) { return QColor::fromRgb(red, green, blue); }

}  // namespace

QColor OverviewHeroCardsPresenter::gpuColor() { return VexoGlassTokens::accentCyan(); }
QColor OverviewHeroCardsPresenter::networkBlue() { return rgb(92, 196, 255); }
QColor OverviewHeroCardsPresenter::diskWritePink() { return rgb(244, 114, 208); }

// Thresholds are checked from the top: 90 gives danger, 75 gives warning, and 69.9 keeps the
// palette accent.
QColor OverviewHeroCardsPresenter::cpuLoadColor(double percent, const QColor& accent) {
    if (percent >= 88) return VexoGlassTokens::danger();
    if (percent >= 70) return VexoGlassTokens::warning();
    return accent;
}

// Normal breaks out to the success color after the switch, as would any level no case matches.
QColor OverviewHeroCardsPresenter::pressureColor(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::warning: return VexoGlassTokens::warning();
        case MemoryPressureLevel::critical: return VexoGlassTokens::danger();
        case MemoryPressureLevel::normal: break;
    }
    return VexoGlassTokens::success();
}

// Maps 25 to 105 degrees onto the ring, the same span as the thermal sparkline. 65 gives (65 - 25)
// / 80 = 0.5, 20 clamps to 0.05, and 120 clamps to 1. An absent or NaN reading shows 0.125, while
// an infinite one passes the check and clamps to an end.
double OverviewHeroCardsPresenter::thermalProgress(std::optional<double> headlineCelsius) {
    if (!headlineCelsius || std::isnan(*headlineCelsius)) return 0.125;
    return std::clamp((*headlineCelsius - 25) / 80, 0.05, 1.0);
}

// Puts the power sparkline's top 15 percent above the largest finite sample, never below 30.
// Samples 10, 40 and NaN give 46; 10 alone gives 11.5 and so 30, as does an empty series.
double OverviewHeroCardsPresenter::powerScaleTop(const std::vector<double>& values) {
    double largest = 0;
    for (const double value : values) {
        if (std::isfinite(value)) largest = std::max(largest, value);
    }
    return std::max(largest * 1.15, 30.0);
}

// Swap counts as the larger of its total and used size, so used swap never exceeds the total. Disk
// pools, sparse disks and RAM disks are added to it, and RAM disks count fully as used. Both sums
// go through OverviewFormat::saturatingSum, and a total under one byte reads as standby.
std::string OverviewHeroCardsPresenter::virtualRAMText(const VexoVirtualMemorySummary& summary, VexoLanguage language) {
    const std::int64_t total =
        OverviewFormat::saturatingSum({std::max(summary.swapTotalBytes, summary.swapUsedBytes), summary.diskPoolVirtualBytes,
                                       summary.sparseDiskVirtualBytes, summary.ramDiskTotalBytes});
    if (total < 1) return vexoText("Standby", "Boşta", language);
    const std::int64_t used = OverviewFormat::saturatingSum(
        {summary.swapUsedBytes, summary.diskPoolActualDiskBytes, summary.sparseDiskActualBytes, summary.ramDiskTotalBytes});
    return VexoByteFormatter::format(used) + " / " + VexoByteFormatter::format(total);
}

// The trailing text is the one-minute load average to one decimal. The gauge takes totalPercent
// over 100, colored by cpuLoadColor.
Card OverviewHeroCardsPresenter::cpu(const Inputs& in) {
    const auto& cpu = in.snapshot.cpu;
    const QColor accent = VexoProductPaletteColors::accentColor(in.config.hud.palette);
    const double total = cpu.totalPercent();
    Card card{"CPU", "cpu", accent};
    card.trailing = {Trailing::Kind::text, "Load " + OverviewFormat::fixed(cpu.loadAverage1m, 1), VexoGlassTokens::textMuted(),
                     KesraFontDescriptor::caption2(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits)};
    card.gauge = Gauge{total / 100, cpuLoadColor(total, accent), heroPercentText(total), "TOTAL"};
    card.statLines = {line(vexoText("User", "Kullanıcı", in.language), OverviewFormat::fixed(cpu.userPercent, 1) + "%"),
                      line(vexoText("System", "Sistem", in.language), OverviewFormat::fixed(cpu.systemPercent, 1) + "%")};
    // The P / E line appears only when the inputs report at least one performance core.
    if (in.performanceCores >= 1) {
        card.statLines.push_back(line("P / E", OverviewFormat::whole(cpu.performanceAveragePercent) + "% / " +
                                                   OverviewFormat::whole(cpu.efficiencyAveragePercent) + "%"));
    }
    card.sparkline = Sparkline{series(in.sparklineHistory, [](const auto& p) { return std::optional(p.cpuPercent); }),
                               accent, 0, 100};
    return card;
}

Card OverviewHeroCardsPresenter::memory(const Inputs& in) {
    const auto& memory = in.snapshot.memory;
    // The title, badge, gauge and sparkline all share this pressure color.
    const QColor color = pressureColor(memory.pressureLevel);
    Card card{vexoText("Memory", "Bellek (RAM)", in.language), "memorychip", color};
    std::string status;
    switch (memory.pressureLevel) {
        case MemoryPressureLevel::normal: status = vexoText("Normal", "Normal", in.language); break;
        case MemoryPressureLevel::warning: status = vexoText("Warning", "Yüksek", in.language); break;
        case MemoryPressureLevel::critical: status = vexoText("Critical", "Kritik", in.language); break;
    }
    card.trailing = badge(status, color);
    const double used = memory.usedPercent();
    card.gauge = Gauge{used / 100, color, heroPercentText(used), "USED"};
    card.statLines = {line(vexoText("Used", "Kullanılan", in.language), VexoByteFormatter::format(memory.usedBytes)),
                      line(vexoText("Compressed", "Sıkışık", in.language), VexoByteFormatter::format(memory.compressedBytes)),
                      line("Swap", VexoByteFormatter::format(memory.swapUsedBytes))};
    // Added only with VexoMemra installed. Unlike the lines built by line(), its fourth field is
    // set explicitly.
    if (in.isVexoMemraInstalled) {
        card.statLines.push_back(StatLine{vexoText("Virtual RAM", "Sanal RAM", in.language),
                                          virtualRAMText(in.virtualMemory, in.language), VexoGlassTokens::accentViolet(),
                                          true});
    }
    card.sparkline = Sparkline{series(in.sparklineHistory, [](const auto& p) { return std::optional(p.memoryPercent); }),
                               color, 0, 100};
    return card;
}

Card OverviewHeroCardsPresenter::thermal(const Inputs& in) {
    const auto& thermal = in.snapshot.thermal;
    const TemperatureUnit unit = in.config.temperatureUnit;
    // The headline reading drives the title color, the gauge progress and the gauge text. The
    // badge instead takes the system thermal state's own color.
    const std::optional<double> headline = thermal.headlineCelsius();
    const QColor color = KesraColorSemantics::forTemperature(headline);
    Card card{vexoText("Thermals & Fans", "Sıcaklık & Fan", in.language), "thermometer.high", color};
    std::string state;
    switch (thermal.systemState) {
        case SystemThermalState::nominal: state = vexoText("Nominal", "Serin", in.language); break;
        case SystemThermalState::fair: state = vexoText("Warm", "Ilık", in.language); break;
        case SystemThermalState::serious: state = vexoText("Hot", "Sıcak", in.language); break;
        case SystemThermalState::critical: state = vexoText("Critical", "Kritik", in.language); break;
    }
    card.trailing = badge(state, KesraColorSemantics::forThermalState(thermal.systemState));
    card.gauge = Gauge{thermalProgress(headline), color, compactTemperature(unit, headline), "CPU"};
    const std::optional<double> fan = thermal.maxFanRPM();
    card.statLines = {
        line(vexoText("Peak", "Tepe", in.language), temperatureText(unit, thermal.cpuPeakCelsius, 1)),
        line("GPU / SSD",
             compactTemperature(unit, thermal.gpuAverageCelsius) + " / " + compactTemperature(unit, thermal.ssdCelsius)),
        line(vexoText("Fan", "Fan", in.language),
             fan ? OverviewFormat::whole(*fan) + " RPM" : vexoText("Passive", "Pasif", in.language)),
    };
    // Uses a fixed 25 to 105 range, matching the span thermalProgress puts on the ring. Points
    // without a temperature are skipped by series.
    card.sparkline = Sparkline{series(in.sparklineHistory, [](const auto& p) { return p.cpuTempCelsius; }), color, 25, 105};
    return card;
}

Card OverviewHeroCardsPresenter::gpu(const Inputs& in) {
    const auto& gpu = in.snapshot.gpu;
    const QColor color = gpuColor();
    Card card{"GPU", "sparkles.rectangle.stack", color};
    card.trailing = {Trailing::Kind::text, ForeignText::printable(gpu.modelName), VexoGlassTokens::textMuted(),
                     KesraFontDescriptor::caption2()};
    card.gauge = Gauge{gpu.deviceUtilizationPercent / 100, color, heroPercentText(gpu.deviceUtilizationPercent), "GPU"};
    card.statLines = {line("Renderer", heroPercentText(gpu.rendererUtilizationPercent)),
                      line("Tiler", heroPercentText(gpu.tilerUtilizationPercent)),
                      line("VRAM / Mem", VexoByteFormatter::format(gpu.inUseMemoryBytes))};
    card.sparkline = Sparkline{series(in.sparklineHistory, [](const auto& p) { return std::optional(p.gpuPercent); }),
                               color, 0, 100};
    return card;
}

Card OverviewHeroCardsPresenter::powerBattery(const Inputs& in) {
    const auto& battery = in.snapshot.battery;
    const auto& power = in.snapshot.power;
    const QColor warning = VexoGlassTokens::warning();
    Card card{vexoText("Power & Battery", "Güç & Batarya", in.language), "bolt.fill", warning};
    // Trailing watts appear only when a headline value exists; otherwise the card keeps its
    // default Trailing.
    if (in.headlineWatts) {
        card.trailing = {Trailing::Kind::text, OverviewFormat::watts(in.headlineWatts), warning,
                         KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits)};
    }
    if (battery.hasBattery) {
        // Charging wins over the plug state: charging gives CHG, unplugged gives BAT, and plugged
        // in but not charging gives AC.
        const char* label = battery.isCharging ? "CHG" : !battery.isPluggedIn ? "BAT" : "AC";
        // A charge of 21 or more uses the success color, so 20 percent already shows danger.
        card.gauge = Gauge{static_cast<double>(battery.chargePercent) / 100,
                           battery.chargePercent >= 21 ? VexoGlassTokens::success() : VexoGlassTokens::danger(),
                           std::to_string(battery.chargePercent) + "%", label};
        // Prefers the reported adapter wattage, then AC when plugged in, else Battery.
        const std::string adapter = battery.adapterWatts ? std::to_string(*battery.adapterWatts) + "W"
                                    : battery.isPluggedIn ? "AC"
                                                          : "Battery";
        card.statLines = {line(vexoText("Health", "Sağlık", in.language),
                               OverviewFormat::fixed(battery.healthPercent, 1) + "% (" +
                                   std::to_string(battery.cycleCount) + " cyc)"),
                          line(vexoText("Adapter", "Adaptör", in.language), adapter),
                          line("SoC W", OverviewFormat::watts(power.socPackageWatts))};
    } else {
        // Without a battery the gauge scales watts against 120: 60 W fills half and 150 W clamps
        // to 1. An absent or NaN value shows 0.125 with the text 0W.
        const std::optional<double> watts = in.headlineWatts;
        const bool known = watts && !std::isnan(*watts);
        card.gauge = Gauge{known ? std::min(*watts / 120, 1.0) : 0.125, warning,
                           (known ? OverviewFormat::whole(*watts) : std::string("0")) + "W", "PWR"};
        card.statLines = {line("System", OverviewFormat::watts(power.systemTotalWatts)),
                          line("DC-In", OverviewFormat::watts(power.dcInWatts)),
                          line("SoC", OverviewFormat::watts(power.socPackageWatts))};
    }
    // The samples set the scale first and are moved into the sparkline only after powerScaleTop
    // has read them.
    std::vector<double> watts = series(in.sparklineHistory, [](const auto& p) { return p.systemWatts; });
    const double top = powerScaleTop(watts);
    card.sparkline = Sparkline{std::move(watts), warning, 0, top};
    return card;
}

// No gauge or sparkline is set, so the view hides both for this card. Instead it carries four rate
// lines, each with its own color.
Card OverviewHeroCardsPresenter::networkDisk(const Inputs& in) {
    const auto& network = in.snapshot.network;
    const auto& disk = in.snapshot.disk;
    const QColor blue = networkBlue();
    Card card{vexoText("Network & Disk", "Ağ & Disk I/O", in.language), "arrow.up.arrow.down", blue};
    card.trailing = {Trailing::Kind::text, ForeignText::printable(network.activeInterface),
                     VexoGlassTokens::textMuted(),
                     KesraFontDescriptor::caption2(QFont::Normal, KesraFontDescriptor::Design::monospaced)};
    card.rateLines = {
        line(vexoText("Net Down", "İndirme", in.language), VexoByteFormatter::formatRate(network.downloadBytesPerSec), blue),
        line(vexoText("Net Up", "Yükleme", in.language), VexoByteFormatter::formatRate(network.uploadBytesPerSec),
             VexoGlassTokens::success()),
        line(vexoText("Disk Read", "Disk Okuma", in.language), VexoByteFormatter::formatRate(disk.readBytesPerSec),
             VexoGlassTokens::accentViolet()),
        line(vexoText("Disk Write", "Disk Yazma", in.language), VexoByteFormatter::formatRate(disk.writeBytesPerSec),
             diskWritePink()),
    };
    // The volume appears only when the disk reports a primary volume. Its bar progress is the used
    // percent over 100.
    if (const auto volume = disk.primaryVolume()) {
        card.volume =
            Volume{ForeignText::printable(volume->name),
                   VexoByteFormatter::format(volume->availableBytes) + " " + vexoText("free", "boş", in.language),
                   volume->usedPercent() / 100};
    }
    return card;
}

// Each builder runs on the same inputs, and none depends on another's result.
std::array<Card, 6> OverviewHeroCardsPresenter::all(const Inputs& in) {
    return {cpu(in), memory(in), thermal(in), gpu(in), powerBattery(in), networkDisk(in)};
}

}  // namespace vexo
