/*
 * Formats samples for the CLI. It offers a one-screen text summary, JSON of the hardware and
 * snapshot, Prometheus text and a health report. A watch loop samples repeatedly and feeds each
 * snapshot to a SampleStream, whose subscriber prints it in the chosen form. The summary and
 * health text are built in one string and written with a single insertion. Their lines pass
 * through ForeignText::printable before reaching the terminal.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ostream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Models/TelemetryText.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKesraCore/Services/SampleStream.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

/// "Label" padded with spaces to 13 characters, then ": ".
std::string label(std::string_view name) {
    std::string out(name);
    // A longer name is kept whole, not cut. Example: "Health Score" has 12 characters and gets one
    // space.
    if (out.size() < 13) out.append(13 - out.size(), ' ');
    out += ": ";
    return out;
}

// Joins at most `limit` items, putting the separator only between them.
template <class Range, class Transform>
std::string joined(const Range& items, std::size_t limit, std::string_view separator, Transform transform) {
    std::string out;
    std::size_t count = 0;
    for (const auto& item : items) {
        // count is checked before it grows, so a limit of 3 over 5 processes yields exactly three
        // names.
        if (count == limit) break;
        if (count++ > 0) out += separator;
        out += transform(item);
    }
    return out;
}

// The largest size_t, so a join with this limit never stops early.
constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

/// Pretty JSON with sorted keys and a final line feed, a text that is not valid UTF-8 written
/// with U+FFFD; nothing when a value cannot be encoded (a non-finite number).
template <class Build>
void printJSON(std::ostream& out, Build build) {
    std::string text;
    try {
        // The whole document is encoded before anything is written, so a failed encoding writes no
        // partial JSON.
        text = JSONText::dump(build(), 2);
    } catch (const JSONEncodingError&) {
        return;
    }
    text += '\n';
    out << text;
}

}  // namespace

void VexoKesraCLIMain::printSummary(const HardwareProfile& profile, const SystemKesraSnapshot& s, TemperatureUnit unit,
                                    std::ostream& out) {
    std::string text;
    text.reserve(1024);
    // Names from outside (processes, sleep blockers, sensors, the host's texts) reach the
    // terminal as printable text only: each line is made safe as a whole.
    auto line = [&text](std::string_view l) {
        // The whole line is made printable, labels and numbers included, not only the outside
        // name.
        text += ForeignText::printable(l);
        text += '\n';
    };

    line("VexoKesra CLI • " + profile.chipName + " (" + profile.coreSummary() + ") • " + profile.osVersionString);
    line(label("Health Score") + std::to_string(s.healthReport.score) + "/100 (" + s.healthReport.statusEN + ")");

    std::string clock;
    // The clock part appears only when the P-core frequency is known; a missing E-core clock then
    // prints 0.00 GHz.
    if (s.silicon.pCoreMHz) {
        clock = CLocaleFormat::printf(" @ %.2f GHz (E %.2f GHz)", *s.silicon.pCoreMHz / 1000.0,
                                      s.silicon.eCoreMHz.value_or(0.0) / 1000.0);
    }
    // The literal pads "CPU" to 13 columns, the same width label() gives.
    line(CLocaleFormat::printf("CPU          : %.1f%% (User %.1f%% / Sys %.1f%%)%s", s.cpu.totalPercent(),
                               s.cpu.userPercent, s.cpu.systemPercent, clock.c_str()));

    line(label("Memory") + VexoByteFormatter::format(s.memory.usedBytes) + " / " +
         VexoByteFormatter::format(s.memory.totalBytes) + " (" + TelemetryText::rounded(s.memory.usedPercent()) +
         "%) • Swap " + VexoByteFormatter::format(s.memory.swapUsedBytes) + " • " +
         std::string(labelEN(s.memory.pressureLevel)));

    if (s.metalMemory.isAvailable) {
        const MetalMemorySnapshot& m = s.metalMemory;
        line(label("Metal / LLM") + VexoByteFormatter::format(m.gpuInUseBytes) + " / " +
             VexoByteFormatter::format(m.recommendedMaxWorkingSetBytes) + " ceiling • Free LLM Headroom " +
             VexoByteFormatter::format(m.estimatedAvailableForLLMBytes) + " (" + std::string(titleEN(m.swapRisk)) +
             ")");
    }

    // Clock and power parts are empty strings when their values are absent, so the GPU line stays
    // on the same format.
    const std::string gpuClock = s.silicon.gpuMHz ? CLocaleFormat::printf(" @ %.0f MHz", *s.silicon.gpuMHz) : "";
    const std::string gpuPower = s.power.gpuWatts ? CLocaleFormat::printf(" • %.1f W", *s.power.gpuWatts) : "";
    line(CLocaleFormat::printf("GPU          : %.0f%%%s%s", s.gpu.deviceUtilizationPercent, gpuClock.c_str(),
                               gpuPower.c_str()));

    std::string fans = joined(s.thermal.fans, unlimited, " / ", [](const FanReading& f) {
        return f.name + " " + TelemetryText::rounded(f.currentRPM) + " RPM";
    });
    // With no fan readings the line says Passive instead of an empty list.
    if (s.thermal.fans.empty()) fans = "Passive";
    line(label("Thermals") + "CPU " + TelemetryText::temperature(s.thermal.headlineCelsius(), unit) + " • GPU " +
         TelemetryText::temperature(s.thermal.gpuAverageCelsius, unit) + " • SSD " +
         TelemetryText::temperature(s.thermal.ssdCelsius, unit) + " • Fans: " + fans);

    const std::optional<double> watts = s.systemPowerWatts();
    const BatterySnapshot& b = s.battery;
    // A machine without a battery shows "Desktop AC" in place of charge, health and cycles.
    const std::string battery = b.hasBattery ? std::to_string(b.chargePercent) + "% (" +
                                                   TelemetryText::rounded(b.healthPercent) + "% health, " +
                                                   std::to_string(b.cycleCount) + " cyc)"
                                             : std::string("Desktop AC");
    const double usbC = b.totalUSBCOutputWatts();
    // USB-C output is shown only above 0.05 W, so a printed value is never 0.0.
    line(label("Power & Bat") + "System " + (watts ? CLocaleFormat::printf("%.1f W", *watts) : std::string("--")) +
         " • " + battery + (usbC > 0.05 ? CLocaleFormat::printf(" • USB-C Out %.1f W", usbC) : std::string()));

    if (s.disk.smart.isAvailable) {
        const NVMeSmartSnapshot& n = s.disk.smart;
        line(label("NVMe SMART") + n.modelName + " • Health " + std::to_string(n.healthPercent()) + "% (Wear " +
             std::to_string(n.percentageUsed) + "%) • Written " + CLocaleFormat::printf("%.1f", n.terabytesWritten()) +
             " TBW • " + std::to_string(n.powerOnHours) + " hrs • " + std::to_string(n.mediaErrors) + " errors");
    }

    // Download and upload rates always appear. Wi-Fi, ping and VPN parts are added only when the
    // snapshot has them.
    std::string network = label("Network") + "↓ " + VexoByteFormatter::formatRate(s.network.downloadBytesPerSec) +
                          "  ↑ " + VexoByteFormatter::formatRate(s.network.uploadBytesPerSec);
    if (s.wifi.isConnected) {
        network += " • Wi-Fi " + std::to_string(s.wifi.rssiDbm) + " dBm (" + TelemetryText::rounded(s.wifi.txRateMbps) +
                   " Mbps Ch " + std::to_string(s.wifi.channel) + ")";
    }
    const NetworkLatencySnapshot& latency = s.networkLatency;
    if (latency.latencyMs) {
        network += " • Ping(" + latency.targetHost + ") " + CLocaleFormat::printf("%.1f", *latency.latencyMs) + " ms";
    }
    if (latency.isVPNActive()) {
        network += " • VPN " + joined(latency.vpnInterfaces, unlimited, ", ", [](const std::string& n) { return n; });
    }
    line(network);

    const BatteryCellBalanceSnapshot& cells = s.batteryCells;
    if (cells.hasCells()) {
        std::size_t number = 0;
        // number counts up inside the transform, so cells are named C1, C2 and so on in
        // voltage-list order.
        const std::string voltages = joined(cells.cellVoltagesVolts, unlimited, " / ", [&number](double volts) {
            return "C" + std::to_string(++number) + " " + CLocaleFormat::printf("%.3f", volts) + "V";
        });
        line(label("Battery Cells") + voltages + " (Δ" + std::to_string(cells.deltaMillivolts) + " mV · " +
             std::string(cells.balanceHealthEN()) +
             ") • SMC: " + std::string(badgeLabel(cells.chargeControlCapability)));
    }

    // Pointers into s.powerAssertions, which outlives this vector. Only assertions that prevent
    // system sleep count. The line gives the total but names at most four.
    std::vector<const PowerAssertionEntry*> blockers;
    for (const auto& a : s.powerAssertions) {
        if (a.preventsSystemSleep) blockers.push_back(&a);
    }
    if (!blockers.empty()) {
        line(label("Sleep Guard") + std::to_string(blockers.size()) + " active blocker(s) — " +
             joined(blockers, 4, ", ",
                    [](const PowerAssertionEntry* a) { return a->processName + "(" + a->assertionType + ")"; }));
    }

    if (!s.topCPUProcesses.empty()) {
        // At most the first three entries of each process list are named, in the snapshot's order.
        line(label("Top CPU") + joined(s.topCPUProcesses, 3, ", ", [](const TopProcessEntry& p) {
                 return p.name + CLocaleFormat::printf("(%.0f%%)", p.cpuPercent);
             }));
    }
    if (!s.topNetworkProcesses.empty()) {
        line(label("Top Network") + joined(s.topNetworkProcesses, 3, ", ", [](const ProcessNetworkEntry& p) {
                 return p.name + "(↓" + VexoByteFormatter::formatRate(p.downloadBytesPerSec) + ")";
             }));
    }
    // The whole summary goes out in one insertion after every line is built.
    out << text;
}

void VexoKesraCLIMain::emitJSON(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot,
                                std::ostream& out) {
    printJSON(out, [&] {
        // The output has two top-level keys: "hardware" holds the profile and "snapshot" holds the
        // sample.
        Json document = Json::object();
        document["hardware"] = JSONCoder<HardwareProfile>::encode(profile);
        document["snapshot"] = JSONCoder<SystemKesraSnapshot>::encode(snapshot);
        return document;
    });
}

void VexoKesraCLIMain::printPrometheus(const HardwareProfile& profile, const SystemKesraSnapshot& snapshot,
                                       std::ostream& out) {
    // The metrics text comes whole from the LAN server's builder, so the CLI and the server print
    // the same lines.
    out << LANTelemetryServer::buildPrometheusMetrics(profile, snapshot);
}

void VexoKesraCLIMain::printHealth(const SystemHealthReport& report, bool asJSON, std::ostream& out) {
    if (asJSON) {
        printJSON(out, [&] { return JSONCoder<SystemHealthReport>::encode(report); });
        return;
    }
    // Insights name processes: every line is made safe for the terminal, as in the summary.
    std::string text =
        ForeignText::printable("VexoKesra Health: " + std::to_string(report.score) + "/100 (" + report.statusEN + ")");
    text += '\n';
    for (const DiagnosticInsight& insight : report.insights) {
        std::string severity(rawValue(insight.severity));
        // Only a…z are uppercased, without regard to the locale; other bytes, UTF-8 included, pass
        // through unchanged.
        std::transform(severity.begin(), severity.end(), severity.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
        text += ForeignText::printable("  [" + severity + "] " + insight.titleEN + " — " + insight.detailEN);
        text += '\n';
    }
    out << text;
}

void VexoKesraCLIMain::runWatch(SystemKesraEngine& engine, const SystemKesraEngine::SampleOptions& options,
                                const HardwareProfile& profile, TemperatureUnit unit, bool json, bool prometheus,
                                double interval, std::ostream& out, const std::function<void(double)>& sleep) {
    // The subscriber prints each published sample in one format: JSON takes precedence over
    // Prometheus, and the text summary is the fallback.
    SampleStream stream(profile);
    stream.subscribe([&](const HardwareProfile& machine, const SystemKesraSnapshot& snapshot) {
        if (json) {
            emitJSON(machine, snapshot, out);
        } else if (prometheus) {
            printPrometheus(machine, snapshot, out);
        } else {
            // Clears the screen and homes the cursor, so each summary redraws in place. JSON and
            // Prometheus output is appended instead.
            out << "\x1b[2J\x1b[H";
            printSummary(machine, snapshot, unit, out);
        }
        // Flushing per sample lets a pipe or terminal reader see each sample before the sleep.
        out.flush();
    });
    for (;;) {
        SystemKesraSnapshot snapshot = engine.sample(options, unit);
        errno = 0;  // a failed write below leaves its own error here
        stream.publish(std::move(snapshot));
        // A reader that is gone (or a full disk) ends the loop: nobody would see the next sample.
        if (!out) return;
        // sleep is injected, so a caller can replace the wait. The loop returns only after a
        // failed write.
        sleep(interval);
    }
}

}  // namespace vexo
