/*
 * Builds the Prometheus text exposition for one snapshot, line by line. `MetricLines` holds each
 * line, and `gauge` writes the HELP, TYPE and sample triple for one metric. Optional figures that
 * are absent are left out entirely, header lines included. Whole groups (Metal, battery, SMART,
 * latency, Wi-Fi) appear only when their snapshot says they are available. `join` ends every line,
 * the last one too, with a line feed.
 */
#include <algorithm>
#include <string_view>
#include <vector>

#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// Backslashes doubled, double quotes escaped, line feeds turned into blanks.
std::string escapeLabel(std::string_view value) {
    // Reserves the input length, which is exact when nothing needs escaping. For example, `a"b\`
    // becomes `a\"b\\`, two characters longer.
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Produces one `name="value"` pair. Callers join several pairs with commas inside the braces.
std::string label(std::string_view name, std::string_view value) {
    return std::string(name) + "=\"" + escapeLabel(value) + "\"";
}

// Collects lines in order. The reserve of 80 only avoids regrowth and does not limit the count.
class MetricLines {
public:
    MetricLines() { lines_.reserve(80); }

    void add(std::string line) { lines_.push_back(std::move(line)); }

    // Emits HELP, TYPE and the sample line. Labels, when given, go inside braces before the value,
    // which is passed 3 as the digit count, e.g. `vexokesra_info{chip="…",model="…"} 1.000`.
    void gauge(std::string_view name, std::string_view help, double value, std::string_view labels = {}) {
        lines_.push_back("# HELP " + std::string(name) + " " + std::string(help));
        lines_.push_back("# TYPE " + std::string(name) + " gauge");
        std::string sample(name);
        if (!labels.empty()) {
            sample += '{';
            sample += labels;
            sample += '}';
        }
        sample += ' ';
        sample += CLocaleFormat::fixed(value, 3);
        lines_.push_back(std::move(sample));
    }

    // Absent values produce no lines at all, so scrapers see the metric disappear rather than a
    // zero.
    void gauge(std::string_view name, std::string_view help, const std::optional<double>& value) {
        if (value) gauge(name, help, *value);
    }

    // Sizes the result first, counting one extra byte per line for its line feed, so the string is
    // allocated once.
    std::string join() const {
        std::size_t size = 0;
        for (const auto& l : lines_) size += l.size() + 1;
        std::string out;
        out.reserve(size);
        for (const auto& l : lines_) {
            out += l;
            out += '\n';
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

// Integers above 2^53 lose precision in the conversion to double. Byte counts in that range are
// rounded.
double number(std::int64_t value) {
    return static_cast<double>(value);
}

}  // namespace

// Each metric appears at most once, except the fan gauge, which has one sample per fan under a
// single header.
std::string LANTelemetryServer::buildPrometheusMetrics(const HardwareProfile& profile, const SystemKesraSnapshot& s) {
    MetricLines m;
    m.add("# VexoKesra OpenMetrics / Prometheus Exporter");
    // Both hardware labels are carried on the constant 1.0 info gauge, so the other series stay
    // unlabeled.
    const std::string host = label("chip", profile.chipName) + "," + label("model", profile.modelName);

    m.gauge("vexokesra_info", "Hardware host info", 1.0, host);
    m.gauge("vexokesra_health_score", "Overall system health score (0-100)", number(s.healthReport.score));
    m.gauge("vexokesra_cpu_utilization_percent", "Total CPU utilization percentage", s.cpu.totalPercent());
    m.gauge("vexokesra_cpu_pcore_percent", "Performance cores utilization percentage", s.cpu.performanceAveragePercent);
    m.gauge("vexokesra_cpu_ecore_percent", "Efficiency cores utilization percentage", s.cpu.efficiencyAveragePercent);
    m.gauge("vexokesra_silicon_pcore_mhz", "Live P-Core clock frequency in MHz", s.silicon.pCoreMHz);
    m.gauge("vexokesra_silicon_ecore_mhz", "Live E-Core clock frequency in MHz", s.silicon.eCoreMHz);
    m.gauge("vexokesra_silicon_gpu_mhz", "Live GPU clock frequency in MHz", s.silicon.gpuMHz);
    m.gauge("vexokesra_memory_used_bytes", "Used RAM in bytes", number(s.memory.usedBytes));
    m.gauge("vexokesra_memory_total_bytes", "Total physical RAM in bytes", number(s.memory.totalBytes));
    m.gauge("vexokesra_memory_swap_used_bytes", "Swap used in bytes", number(s.memory.swapUsedBytes));
    // The three Metal memory gauges appear together or not at all.
    if (s.metalMemory.isAvailable) {
        m.gauge("vexokesra_metal_working_set_ceiling_bytes", "Metal recommended max working set size in bytes",
                number(s.metalMemory.recommendedMaxWorkingSetBytes));
        m.gauge("vexokesra_metal_gpu_in_use_bytes", "Active GPU unified memory in bytes",
                number(s.metalMemory.gpuInUseBytes));
        m.gauge("vexokesra_metal_llm_headroom_bytes", "Estimated safe free LLM headroom in bytes",
                number(s.metalMemory.estimatedAvailableForLLMBytes));
    }
    m.gauge("vexokesra_gpu_utilization_percent", "GPU utilization percentage", s.gpu.deviceUtilizationPercent);
    m.gauge("vexokesra_thermal_cpu_celsius", "Headline CPU temperature in Celsius", s.thermal.headlineCelsius());
    m.gauge("vexokesra_thermal_gpu_celsius", "GPU temperature in Celsius", s.thermal.gpuAverageCelsius);
    m.gauge("vexokesra_thermal_ssd_celsius", "SSD NAND temperature in Celsius", s.thermal.ssdCelsius);
    // The HELP and TYPE lines are written by hand, once, because every fan sample shares them.
    // Each sample is labeled with the fan's name and index and uses 1 decimal.
    if (!s.thermal.fans.empty()) {
        m.add("# HELP vexokesra_fan_rpm Cooling fan speed in RPM");
        m.add("# TYPE vexokesra_fan_rpm gauge");
        for (const auto& fan : s.thermal.fans) {
            m.add("vexokesra_fan_rpm{" + label("fan", fan.name) + "," + label("index", std::to_string(fan.index)) +
                  "} " + CLocaleFormat::fixed(fan.currentRPM, 1));
        }
    }
    m.gauge("vexokesra_power_system_watts", "Total system power draw in Watts", s.systemPowerWatts());
    m.gauge("vexokesra_power_ane_watts", "Apple Neural Engine power draw in Watts", s.silicon.aneWatts);
    if (s.battery.hasBattery) {
        m.gauge("vexokesra_battery_charge_percent", "Battery state of charge percentage",
                number(s.battery.chargePercent));
        m.gauge("vexokesra_battery_health_percent", "Battery maximum capacity health percentage",
                s.battery.healthPercent);
        m.gauge("vexokesra_battery_cycles", "Battery charge cycle count", number(s.battery.cycleCount));
        m.gauge("vexokesra_usbc_output_watts", "Total outgoing USB-C port power in Watts",
                s.battery.totalUSBCOutputWatts());
        // Cell imbalance is reported only for a battery that also reports cells.
        if (s.batteryCells.hasCells()) {
            m.gauge("vexokesra_battery_cell_imbalance_mv",
                    "Max voltage delta across lithium battery cells in millivolts",
                    number(s.batteryCells.deltaMillivolts));
        }
    }
    m.gauge("vexokesra_disk_read_bytes_per_sec", "Disk read throughput in bytes/sec", s.disk.readBytesPerSec);
    m.gauge("vexokesra_disk_write_bytes_per_sec", "Disk write throughput in bytes/sec", s.disk.writeBytesPerSec);
    if (s.disk.smart.isAvailable) {
        // 100 minus the life used, clamped without overflowing for any stored value.
        const std::int64_t health = s.disk.smart.healthPercent();
        m.gauge("vexokesra_nvme_health_percent", "NVMe SSD remaining lifespan percentage", number(health));
        // Converts bytes to decimal terabytes, e.g. 250e12 bytes gives 250.000.
        m.gauge("vexokesra_nvme_tbw_total", "NVMe SSD lifetime terabytes written",
                s.disk.smart.totalBytesWritten / 1e12);
    }
    m.gauge("vexokesra_network_download_bytes_per_sec", "Network download throughput in bytes/sec",
            s.network.downloadBytesPerSec);
    m.gauge("vexokesra_network_upload_bytes_per_sec", "Network upload throughput in bytes/sec",
            s.network.uploadBytesPerSec);
    // Packet loss is reported only alongside a measured latency, even though loss itself is not
    // optional here.
    if (s.networkLatency.latencyMs) {
        m.gauge("vexokesra_network_ping_latency_ms", "TCP handshake latency to ping target in ms",
                *s.networkLatency.latencyMs, label("target", s.networkLatency.targetHost));
        m.gauge("vexokesra_network_packet_loss_percent", "Rolling network probe packet loss percentage",
                s.networkLatency.packetLossPercent);
    }
    if (s.wifi.isConnected) {
        m.gauge("vexokesra_wifi_rssi_dbm", "Wi-Fi RSSI signal strength in dBm", number(s.wifi.rssiDbm));
    }
    // Counts every assertion that prevents system sleep. The gauge is always emitted, so 0 is
    // reported rather than omitted.
    const auto blockers = std::count_if(s.powerAssertions.begin(), s.powerAssertions.end(),
                                        [](const PowerAssertionEntry& a) { return a.preventsSystemSleep; });
    m.gauge("vexokesra_sleep_blockers_count", "Active processes blocking macOS idle sleep",
            static_cast<double>(blockers));
    return m.join();
}

}  // namespace vexo
