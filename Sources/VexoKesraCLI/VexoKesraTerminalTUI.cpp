/*
 * Builds the text of one dashboard frame from a snapshot and three histories, and keeps those
 * histories up to date. renderFrame appends, in screen order, a header, dim rules and one line per
 * section, each made by a file-local helper that writes into the same string. Every coloured piece
 * is followed by a reset, so a colour never runs on into the next piece. sparkline and progressBar
 * turn numbers into block-glyph strings for the CPU, temperature, power, RAM and GPU-memory lines.
 * recordSample adds the newest values and trims each history to historyLimit, so the sparklines
 * show the most recent samples.
 */
#include "VexoKesraCLI/VexoKesraTerminalTUI.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "VexoKesraCore/Models/TelemetryText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

using TUI = VexoKesraTerminalTUI;

// ---------------------------------------------------------------------------------------------
// Frame pieces

/// Glyph of level 0...7, "▁" to "█".
std::string_view levelGlyph(int level) {
    // The clamp keeps any level inside the table, so a level of 9 draws "█" and a level of -2
    // draws "▁".
    static constexpr std::string_view glyphs[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    return glyphs[std::clamp(level, 0, 7)];
}

/// `fraction` (0...1 expected) scaled to a level 0...7, rounded; NaN and values below 0 give 0.
int levelOf(double fraction) {
    // `!(fraction > 0)` is also true for NaN, because every comparison with NaN is false. Example:
    // 0.5 × 7 = 3.5, which lround rounds away from zero to 4, giving "▅".
    if (!(fraction > 0)) return 0;
    if (fraction >= 1) return 7;
    return static_cast<int>(std::lround(fraction * 7));
}

/// Appends `text` cut to its first `width` characters and padded with spaces to `width`,
/// counting one column per user-perceived character.
void appendColumn(std::string& out, std::string_view text, std::size_t width) {
    // This buffer is reused between calls on the same thread. The code treats it as the start
    // offset of each character plus one end offset, so its size minus one is the character count.
    thread_local std::vector<std::size_t> bounds;
    Graphemes::boundaries(text, bounds);
    const std::size_t characters = bounds.size() - 1;
    if (characters > width) {
        // bounds[width] is the byte offset where character width + 1 starts, so the cut never
        // splits a multi-byte character. For example, width 3 keeps exactly three characters.
        out.append(text.substr(0, bounds[width]));
    } else {
        out.append(text);
        // For example, a 2-character name in an 18-wide column gets 16 spaces.
        out.append(width - characters, ' ');
    }
}

// Converts MHz to GHz: 3228 MHz becomes "3.23 GHz", and a missing clock reads "--".
std::string clockGHz(const std::optional<double>& mhz) {
    return mhz ? CLocaleFormat::printf("%.2f GHz", *mhz / 1000.0) : std::string("--");
}

// 85 and above is green, 60 to 84 is amber and anything lower is red; for example, a score of 72
// is amber.
std::string_view healthColor(std::int64_t score) {
    if (score >= 85) return TUI::green;
    if (score >= 60) return TUI::amber;
    return TUI::red;
}

/// Judged on the Celsius value whatever unit is shown.
std::string_view temperatureColor(const std::optional<double>& celsius) {
    // A missing temperature counts as green. 88 °C and above is red, and from 72 °C up to 88 °C is
    // amber.
    if (celsius && *celsius >= 88) return TUI::red;
    if (celsius && *celsius >= 72) return TUI::amber;
    return TUI::green;
}

// Load colours win over cluster colours. Below 50 %, performance cores are green and every other
// cluster is cyan.
std::string_view coreColor(const CoreLoadEntry& core, double load) {
    if (load >= 80) return TUI::red;
    if (load >= 50) return TUI::amber;
    return core.cluster == CoreClusterKind::performance ? TUI::green : TUI::cyan;
}

std::string_view gpuMemoryColor(MetalSwapRiskLevel risk) {
    switch (risk) {
        case MetalSwapRiskLevel::safe:
            return TUI::purple;
        case MetalSwapRiskLevel::tight:
            return TUI::amber;
        case MetalSwapRiskLevel::swapping:
            return TUI::red;
    }
    // Reached only for a risk value outside the three listed cases.
    return TUI::purple;
}

void appendRule(std::string& f) {
    f += TUI::dim;
    // The rule is 84 box-drawing characters wide.
    for (int i = 0; i < 84; ++i) f += "─";
    f += TUI::reset;
    f += '\n';
}

void appendHeader(std::string& f, const HardwareProfile& profile, bool isPaused) {
    f.append(TUI::bold).append(TUI::green).append("◆ VexoKesra TUI").append(TUI::reset);
    // The chip name and OS version are passed through ForeignText::printable before they are
    // written into the frame.
    f.append("  ").append(TUI::bold).append(ForeignText::printable(profile.chipName)).append(TUI::reset);
    f.append(" ").append(TUI::dim).append("(").append(profile.coreSummary()).append(") • ");
    f.append(ForeignText::printable(profile.osVersionString)).append(TUI::reset);
    if (isPaused) f.append(" ").append(TUI::amber).append("[PAUSED]").append(TUI::reset);
    f += '\n';
}

// The widths "%3lld" and "%5.1f" keep the score and CPU figures the same width from frame to
// frame. The CPU sparkline is scaled to 0–100 over 22 cells.
void appendHealthAndCPU(std::string& f, const SystemKesraSnapshot& s, const std::vector<double>& cpuHist) {
    const std::string gpuClock =
        s.silicon.gpuMHz ? CLocaleFormat::printf("%.0f MHz", *s.silicon.gpuMHz) : std::string("--");
    f.append(" ").append(TUI::bold).append("Health:").append(TUI::reset).append(" ");
    f.append(healthColor(s.healthReport.score));
    f.append(CLocaleFormat::printf("%3lld", static_cast<long long>(s.healthReport.score)));
    f.append("/100 (").append(ForeignText::printable(s.healthReport.statusEN)).append(")").append(TUI::reset);
    f.append("   ").append(TUI::bold).append("CPU:").append(TUI::reset).append(" ");
    f.append(TUI::green).append(CLocaleFormat::printf("%5.1f", s.cpu.totalPercent())).append("%").append(TUI::reset);
    f.append("  ").append(TUI::green).append("[").append(TUI::sparkline(cpuHist, 0, 100, 22)).append("]");
    f.append(TUI::reset);
    f.append("   P:").append(clockGHz(s.silicon.pCoreMHz));
    f.append(" E:").append(clockGHz(s.silicon.eCoreMHz));
    f.append(" GPU:").append(gpuClock);
    f += '\n';
}

void appendCores(std::string& f, const CPUSnapshot& cpu) {
    // The whole line is left out when there is no per-core data.
    if (cpu.perCore.empty()) return;
    f.append(" ").append(TUI::dim).append("Cores (").append(std::to_string(cpu.perCore.size())).append("):");
    f.append(TUI::reset).append(" [");
    // At most 20 cores are drawn, while the count in the label still shows every core.
    const std::size_t shown = std::min<std::size_t>(cpu.perCore.size(), 20);
    for (std::size_t i = 0; i < shown; ++i) {
        const CoreLoadEntry& core = cpu.perCore[i];
        // Load is user plus system time. It is capped at 100 before scaling; for example, 30 + 25
        // = 55 is amber and lround(0.55 × 7 = 3.85) = 4.
        const double load = core.userPercent + core.systemPercent;
        f.append(coreColor(core, load)).append(levelGlyph(levelOf(std::min(load, 100.0) / 100.0))).append(TUI::reset);
    }
    f.append("]  ").append(TUI::dim);
    f.append("P-Avg ").append(TelemetryText::rounded(cpu.performanceAveragePercent));
    f.append("% • E-Avg ").append(TelemetryText::rounded(cpu.efficiencyAveragePercent));
    f.append("% • Load ").append(CLocaleFormat::printf("%.2f", cpu.loadAverage1m));
    f.append(TUI::reset);
    f += '\n';
}

void appendMemory(std::string& f, const MemorySnapshot& m) {
    const double usedPercent = m.usedPercent();
    // The bar turns red only at critical pressure and is amber at every other level.
    const std::string_view barColor = m.pressureLevel == MemoryPressureLevel::critical ? TUI::red : TUI::amber;
    f.append(" ").append(TUI::bold).append("RAM:").append(TUI::reset).append(" ");
    // For example, 75 % used fills lround(0.75 × 18 = 13.5) = 14 of the 18 cells.
    f.append(TUI::progressBar(usedPercent / 100.0, 18, barColor)).append(" ");
    f.append(VexoByteFormatter::format(m.usedBytes)).append("/").append(VexoByteFormatter::format(m.totalBytes));
    f.append(" (").append(TelemetryText::rounded(usedPercent)).append("%)  ").append(TUI::dim);
    f.append("Swap ").append(VexoByteFormatter::format(m.swapUsedBytes)).append(" • ");
    f.append(labelEN(m.pressureLevel)).append(TUI::reset);
    f += '\n';
}

void appendGPUMemory(std::string& f, const MetalMemorySnapshot& m) {
    // The line is left out when Metal memory is not available.
    if (!m.isAvailable) return;
    // One risk colour is shared by the bar and the "Free LLM" figure.
    const std::string_view color = gpuMemoryColor(m.swapRisk);
    f.append(" ").append(TUI::bold).append(TUI::pink).append("LLM/Metal:").append(TUI::reset).append(" ");
    f.append(TUI::progressBar(m.ceilingUsagePercent / 100.0, 18, color));
    f.append(" VRAM ").append(VexoByteFormatter::format(m.gpuInUseBytes)).append("/");
    f.append(VexoByteFormatter::format(m.recommendedMaxWorkingSetBytes)).append("  ");
    f.append(color).append("Free LLM ").append(VexoByteFormatter::format(m.estimatedAvailableForLLMBytes));
    f.append(" (").append(titleEN(m.swapRisk)).append(")").append(TUI::reset);
    f += '\n';
}

void appendThermals(std::string& f, const ThermalSnapshot& t, TemperatureUnit unit,
                    const std::vector<double>& tempHist) {
    const std::optional<double> headline = t.headlineCelsius();
    // The headline colour is used for both the CPU reading and the sparkline, and it is judged in
    // Celsius even when °F is shown.
    const std::string_view color = temperatureColor(headline);
    f.append(" ").append(TUI::bold).append("Thermals:").append(TUI::reset).append(" ");
    f.append(color).append("CPU ").append(TelemetryText::temperature(headline, unit)).append(TUI::reset);
    f.append(" • GPU ").append(TelemetryText::temperature(t.gpuAverageCelsius, unit));
    f.append(" • SSD ").append(TelemetryText::temperature(t.ssdCelsius, unit));
    // The temperature history is in Celsius and is scaled from 30 to 104. For example, 67 °C gives
    // (67 − 30) / 74 = 0.5, which is level 4.
    f.append("  ").append(color).append("[").append(TUI::sparkline(tempHist, 30, 104, 14)).append("]");
    f.append(TUI::reset).append("  ").append(TUI::cyan).append("Fans: ");
    // With no fans the line reads "Passive"; otherwise each fan's RPM is joined with " / ".
    if (t.fans.empty()) {
        f.append("Passive");
    } else {
        for (std::size_t i = 0; i < t.fans.size(); ++i) {
            if (i > 0) f.append(" / ");
            f.append(TelemetryText::rounded(t.fans[i].currentRPM)).append(" RPM");
        }
    }
    f.append(TUI::reset);
    f += '\n';
}

void appendPowerAndBattery(std::string& f, const SystemKesraSnapshot& s, const std::vector<double>& wattsHist) {
    const std::optional<double> watts = s.systemPowerWatts();
    f.append(" ").append(TUI::bold).append("Power/Bat:").append(TUI::reset).append(" ");
    // Power is shown as "--" when the snapshot has no system power figure.
    f.append(TUI::amber).append(watts ? CLocaleFormat::printf("%.1fW", *watts) : std::string("--"));
    f.append(TUI::reset);
    if (s.silicon.aneWatts) f.append(CLocaleFormat::printf(" ANE %.2fW", *s.silicon.aneWatts));
    // The power sparkline has a fixed 0–100 W scale, so readings above 100 W draw the top glyph.
    f.append(" ").append(TUI::amber).append("[").append(TUI::sparkline(wattsHist, 0, 100, 12)).append("]");
    f.append(TUI::reset).append("  ");

    const BatterySnapshot& b = s.battery;
    if (!b.hasBattery) {
        f.append("Desktop AC");
    } else {
        // Charging is checked first, so a machine that is charging shows "CHG" even though it is
        // also plugged in.
        const std::string_view state = b.isCharging ? "CHG" : (b.isPluggedIn ? "AC" : "BAT");
        f.append(std::to_string(b.chargePercent)).append("% ").append(state);
        f.append(" (")
            .append(TelemetryText::rounded(b.healthPercent))
            .append("% · ")
            .append(std::to_string(b.cycleCount));
        f.append(" cyc)");
        const double usbC = b.totalUSBCOutputWatts();
        // USB-C output is written only above 0.05 W, so readings near zero stay hidden.
        if (usbC > 0.05) f.append(CLocaleFormat::printf(" USB-C Out %.1fW", usbC));
        if (s.batteryCells.hasCells()) {
            f.append(" Cells Δ").append(std::to_string(s.batteryCells.deltaMillivolts)).append("mV");
        }
    }
    f += '\n';
}

void appendNetwork(std::string& f, const SystemKesraSnapshot& s) {
    const NetworkLatencySnapshot& latency = s.networkLatency;
    f.append(" ").append(TUI::bold).append("Network:").append(TUI::reset).append(" ");
    f.append(TUI::cyan).append("↓").append(VexoByteFormatter::formatRate(s.network.downloadBytesPerSec));
    f.append(TUI::reset).append(" ");
    f.append(TUI::green).append("↑").append(VexoByteFormatter::formatRate(s.network.uploadBytesPerSec));
    f.append(TUI::reset);
    f.append(" • Ping(").append(ForeignText::printable(latency.targetHost)).append(") ");
    f.append(latency.latencyMs ? CLocaleFormat::printf("%.1fms", *latency.latencyMs) : std::string("--"));
    if (s.wifi.isConnected) f.append(" Wi-Fi ").append(std::to_string(s.wifi.rssiDbm)).append("dBm");
    if (latency.isVPNActive()) {
        f.append(" ").append(TUI::purple).append("VPN(").append(std::to_string(latency.vpnInterfaces.size()));
        f.append(")").append(TUI::reset);
    }
    f += '\n';
}

void appendGuardAndDisk(std::string& f, const SystemKesraSnapshot& s) {
    f.append(" ").append(TUI::bold).append("Guard:").append(TUI::reset).append(" Sleep Blockers: ");
    std::size_t blockers = 0;
    std::string names;
    // Counts every assertion that prevents system sleep but names only the first two. For example,
    // three blockers read "3 active (a, b)".
    for (const PowerAssertionEntry& a : s.powerAssertions) {
        if (!a.preventsSystemSleep) continue;
        if (blockers < 2) names.append(blockers == 0 ? "" : ", ").append(ForeignText::printable(a.processName));
        ++blockers;
    }
    if (blockers > 0) {
        f.append(TUI::amber).append(std::to_string(blockers)).append(" active (").append(names).append(")");
    } else {
        f.append(TUI::green).append("None");
    }
    f.append(TUI::reset).append("  •  ");

    const NVMeSmartSnapshot& smart = s.disk.smart;
    // The NVMe health and terabytes written are shown when SMART data is available; otherwise the
    // disk read rate is shown instead.
    if (smart.isAvailable) {
        f.append("NVMe ").append(std::to_string(smart.healthPercent())).append("% (");
        f.append(CLocaleFormat::printf("%.1f", smart.terabytesWritten())).append(" TBW)");
    } else {
        f.append("Disk R ").append(VexoByteFormatter::formatRate(s.disk.readBytesPerSec));
    }
    f.append("  ").append(TUI::dim);
    // Only the first display's refresh rate is shown, and nothing is shown when there are no
    // displays.
    if (!s.displays.empty()) f.append(std::to_string(s.displays.front().maxRefreshHz)).append("Hz");
    f.append(TUI::reset);
    f += '\n';
}

void appendProcesses(std::string& f, const SystemKesraSnapshot& s) {
    f.append(" ").append(TUI::bold);
    f.append("Top CPU Processes                         Top Network Processes").append(TUI::reset);
    f += '\n';
    // Always writes five rows, so the frame height does not depend on how many processes are
    // listed.
    for (std::size_t row = 0; row < 5; ++row) {
        f.append(" ");
        if (row < s.topCPUProcesses.size()) {
            const TopProcessEntry& p = s.topCPUProcesses[row];
            appendColumn(f, ForeignText::printable(p.name), 18);
            f.append(CLocaleFormat::printf(" %5.1f%%  ", p.cpuPercent));
            appendColumn(f, VexoByteFormatter::format(p.memoryBytes), 9);
        } else {
            // 36 = 18 (name) + 9 (" %5.1f%%  ") + 9 (memory), so an empty left cell keeps the
            // right column aligned.
            f.append(36, ' ');
        }
        f.append("    ");
        if (row < s.topNetworkProcesses.size()) {
            const ProcessNetworkEntry& p = s.topNetworkProcesses[row];
            appendColumn(f, ForeignText::printable(p.name), 16);
            f.append(" ↓").append(VexoByteFormatter::formatRate(p.downloadBytesPerSec));
            f.append(" ↑").append(VexoByteFormatter::formatRate(p.uploadBytesPerSec));
        } else if (row == 0) {
            // The placeholder appears only on the first row, and only when there are no network
            // processes at all.
            f.append(TUI::dim).append("(sampling nettop...)").append(TUI::reset);
        }
        f += '\n';
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string VexoKesraTerminalTUI::sparkline(const std::vector<double>& values, double minVal, double maxVal,
                                            int width) {
    if (width < 1) return {};
    const std::size_t limit = static_cast<std::size_t>(width);
    const std::size_t kept = std::min(values.size(), limit);
    double span = maxVal - minVal;
    // Floors the span so that equal or reversed bounds cannot divide by zero or a negative number.
    // A NaN span also fails the test and becomes 0.001.
    if (!(span >= 0.001)) span = 0.001;

    // Missing values are padded with leading spaces so the graph is right-aligned. For example,
    // width 22 with 5 values gives 17 spaces and then 5 glyphs, at 3 UTF-8 bytes per glyph.
    std::string out(limit - kept, ' ');
    out.reserve(out.size() + kept * 3);
    for (auto it = values.end() - static_cast<std::ptrdiff_t>(kept); it != values.end(); ++it) {
        const double g = (*it - minVal) / span;
        // Values at or above the maximum, and NaN, draw the top glyph, while values below the
        // minimum draw the bottom one. NaN handling differs from levelOf, which maps NaN to 0.
        // Example: 50 on a 0–100 scale gives 3.5, which rounds to 4.
        const int level = (g >= 1 || std::isnan(g)) ? 7 : static_cast<int>(std::lround(std::max(g, 0.0) * 7));
        out.append(levelGlyph(level));
    }
    return out;
}

std::string VexoKesraTerminalTUI::progressBar(double ratio, int width, std::string_view color) {
    const int cells = std::max(width, 0);
    // NaN is drawn as a full bar. For example, a ratio of 0.5 at width 18 gives 9 filled and 9
    // empty cells.
    const double limited = std::isnan(ratio) ? 1.0 : std::clamp(ratio, 0.0, 1.0);
    const int filled = std::clamp(static_cast<int>(std::lround(limited * cells)), 0, cells);
    std::string out;
    // Reserves 3 bytes per cell because each block glyph is 3 bytes in UTF-8.
    out.reserve(color.size() + dim.size() + reset.size() + static_cast<std::size_t>(cells) * 3);
    out.append(color);
    for (int i = 0; i < filled; ++i) out.append("█");
    out.append(dim);
    for (int i = filled; i < cells; ++i) out.append("░");
    out.append(reset);
    return out;
}

std::string VexoKesraTerminalTUI::renderFrame(const HardwareProfile& profile, const SystemKesraSnapshot& snap,
                                              TemperatureUnit unit, bool isPaused, const std::vector<double>& cpuHist,
                                              const std::vector<double>& tempHist,
                                              const std::vector<double>& wattsHist) {
    std::string f;
    // The 4096-byte reserve covers a typical frame, so the many appends rarely reallocate.
    f.reserve(4096);
    appendHeader(f, profile, isPaused);
    appendRule(f);
    appendHealthAndCPU(f, snap, cpuHist);
    appendCores(f, snap.cpu);
    appendMemory(f, snap.memory);
    appendGPUMemory(f, snap.metalMemory);
    appendRule(f);
    appendThermals(f, snap.thermal, unit, tempHist);
    appendPowerAndBattery(f, snap, wattsHist);
    appendNetwork(f, snap);
    appendGuardAndDisk(f, snap);
    appendRule(f);
    appendProcesses(f, snap);
    appendRule(f);
    // Only the key legend is drawn here; the keys themselves are handled by the terminal session.
    f.append(" ").append(dim).append("[q] Quit   [p] Pause/Resume   [f] °C/°F   [r] Reset Graphs").append(reset);
    f += '\n';
    return f;
}

void VexoKesraTerminalTUI::recordSample(const SystemKesraSnapshot& snap, std::vector<double>& cpuHist,
                                        std::vector<double>& tempHist, std::vector<double>& wattsHist) {
    // The CPU value is always added, but temperature and power are added only when present. Those
    // two histories can therefore be shorter than the CPU one and cover different samples.
    cpuHist.push_back(snap.cpu.totalPercent());
    if (const auto celsius = snap.thermal.headlineCelsius()) tempHist.push_back(*celsius);
    if (const auto watts = snap.systemPowerWatts()) wattsHist.push_back(*watts);
    for (std::vector<double>* history : {&cpuHist, &tempHist, &wattsHist}) {
        // Erasing one front value per call keeps each history at historyLimit only if it held no
        // more than that before the call.
        if (history->size() > historyLimit) history->erase(history->begin());
    }
}

}  // namespace vexo
