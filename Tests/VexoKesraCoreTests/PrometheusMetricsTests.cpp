/*
 * Checks the text that LANTelemetryServer::buildPrometheusMetrics renders from a hardware profile
 * and a snapshot. It covers the header, the HELP and TYPE lines, label escaping, number
 * formatting, and which metric blocks appear only when their source has data. It also checks the
 * order of the blocks, the NVMe health figure derived from the percentage used, and non-finite
 * values. Each test starts from SystemKesraSnapshot::placeholder at a fixed instant and sets only
 * the fields it checks. It then searches the rendered text with hasLine for exact lines and with
 * mentions for any occurrence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VexoKesraCore/Services/LANTelemetryServer.hpp"

namespace vexo {
namespace {

// The model name holds a quote and a newline so the info line's label escaping is exercised: the
// expected label has the quote as \" and the newline turned into a space.
HardwareProfile metricsProfile() {
    HardwareProfile p;
    p.modelName = "Think\"Pad\nX1";
    p.chipName = "Core i7";
    return p;
}

// Wrapping the line in newlines matches only a whole line, so a longer line that merely starts
// with the text does not count. The first line of the text can never match this way, which is why
// the header is checked separately with rfind.
bool hasLine(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

// A plain substring test, used for absence checks: any line naming the metric, or anything under a
// prefix such as "vexokesra_battery_", makes it true.
bool mentions(const std::string& text, const std::string& name) { return text.find(name) != std::string::npos; }

TEST(PrometheusMetrics, DesktopWithoutOptionalSources) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.healthReport.score = 88;
    s.cpu.userPercent = 10;
    s.cpu.systemPercent = 5.5;
    s.memory.totalBytes = 16'000'000'000;
    const std::string text = LANTelemetryServer::buildPrometheusMetrics(metricsProfile(), s);

    // rfind starting at position 0 can only match at index 0, so this is a prefix test for the
    // header line.
    EXPECT_EQ(text.rfind("# VexoKesra OpenMetrics / Prometheus Exporter\n", 0), 0u);
    EXPECT_TRUE(hasLine(text, "# HELP vexokesra_info Hardware host info"));
    EXPECT_TRUE(hasLine(text, "# TYPE vexokesra_info gauge"));
    EXPECT_TRUE(hasLine(text, "vexokesra_info{chip=\"Core i7\",model=\"Think\\\"Pad X1\"} 1.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_health_score 88.000"));
    // The CPU figure is user plus system time, 10 + 5.5 = 15.5, and like most values here it is
    // printed with three decimals.
    EXPECT_TRUE(hasLine(text, "vexokesra_cpu_utilization_percent 15.500"));
    EXPECT_TRUE(hasLine(text, "vexokesra_memory_total_bytes 16000000000.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_sleep_blockers_count 0.000"));
    // Sources the placeholder leaves empty must produce no line at all rather than a zero line.
    // Prefixes such as "vexokesra_battery_" and "vexokesra_metal_" cover whole blocks.
    for (const char* absent : {"vexokesra_fan_rpm", "vexokesra_battery_", "vexokesra_usbc_output_watts",
                               "vexokesra_metal_", "vexokesra_nvme_", "vexokesra_network_ping_latency_ms",
                               "vexokesra_network_packet_loss_percent", "vexokesra_wifi_rssi_dbm",
                               "vexokesra_silicon_pcore_mhz", "vexokesra_thermal_cpu_celsius",
                               "vexokesra_power_system_watts", "vexokesra_power_ane_watts"}) {
        EXPECT_FALSE(mentions(text, absent)) << absent;
    }
    // The text ends in exactly one newline, meaning the last character is a newline and the one
    // before it is not, and it uses no carriage returns.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text[text.size() - 2], '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(PrometheusMetrics, LaptopBlocksAndLabels) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    // The first fan's name holds a backslash, expected doubled in the label. The second fan's
    // index label is "7", taken from its second field rather than its place in the list. Fan
    // speeds are printed with one decimal: 1234.56 → 1234.6.
    s.thermal.fans = {FanReading{0, 0, "Left\\Fan", 1234.56, 1200, 6000, 1300},
                      FanReading{1, 7, "Right", 2000, 1200, 6000, 2000}};
    s.thermal.sensors = {ThermalSensorReading{"TC0P", "TC0P", "CPU Proximity", ThermalSensorCategory::cpu,
                                              ThermalSensorSource::smc, 61.25}};
    // Setting hasBattery makes the battery and power-system lines appear, and with them the USB-C
    // output line, which reads 0 because it was never set.
    s.battery.hasBattery = true;
    s.battery.chargePercent = 80;
    s.battery.healthPercent = 91.5;
    s.battery.cycleCount = 321;
    s.battery.systemLoadWatts = 14.2;
    s.disk.smart = NVMeSmartSnapshot::unavailable();
    s.disk.smart.isAvailable = true;
    // A percentage used above 100 must still give a health of 0, not a negative figure. The 2.5e12
    // bytes written are printed as 2.500, so the total is expressed in units of 1e12 bytes.
    s.disk.smart.percentageUsed = 104;
    s.disk.smart.totalBytesWritten = 2.5e12;
    s.networkLatency.targetHost = "127.0.0.1";
    // Latency is rounded to three decimals (12.3456 → 12.346), and the target host is carried as a
    // label.
    s.networkLatency.latencyMs = 12.3456;
    s.networkLatency.packetLossPercent = 25;
    s.wifi.isConnected = true;
    s.wifi.rssiDbm = -62;
    // Three assertion entries give an expected count of 2, so the sleep-blocker figure is not the
    // plain number of entries.
    s.powerAssertions = {PowerAssertionEntry{"a", 1, "x", "t", "n", true, false, std::nullopt},
                         PowerAssertionEntry{"b", 2, "y", "t", "n", false, true, std::nullopt},
                         PowerAssertionEntry{"c", 1, "x", "t", "n2", true, false, std::nullopt}};
    const std::string text = LANTelemetryServer::buildPrometheusMetrics(metricsProfile(), s);

    EXPECT_TRUE(hasLine(text, "# HELP vexokesra_fan_rpm Cooling fan speed in RPM"));
    EXPECT_TRUE(hasLine(text, "vexokesra_fan_rpm{fan=\"Left\\\\Fan\",index=\"0\"} 1234.6"));
    EXPECT_TRUE(hasLine(text, "vexokesra_fan_rpm{fan=\"Right\",index=\"7\"} 2000.0"));
    EXPECT_TRUE(hasLine(text, "vexokesra_thermal_cpu_celsius 61.250"));
    EXPECT_FALSE(mentions(text, "vexokesra_thermal_gpu_celsius"));
    EXPECT_TRUE(hasLine(text, "vexokesra_power_system_watts 14.200"));
    EXPECT_TRUE(hasLine(text, "vexokesra_battery_charge_percent 80.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_battery_cycles 321.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_usbc_output_watts 0.000"));
    // With no cell voltages the imbalance line is left out. The lines at the end add two cells and
    // a 20 mV delta to show that it then appears.
    EXPECT_FALSE(mentions(text, "vexokesra_battery_cell_imbalance_mv"));  // no cells
    EXPECT_TRUE(hasLine(text, "vexokesra_nvme_health_percent 0.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_nvme_tbw_total 2.500"));
    EXPECT_TRUE(hasLine(text, "vexokesra_network_ping_latency_ms{target=\"127.0.0.1\"} 12.346"));
    EXPECT_TRUE(hasLine(text, "vexokesra_network_packet_loss_percent 25.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_wifi_rssi_dbm -62.000"));
    EXPECT_TRUE(hasLine(text, "vexokesra_sleep_blockers_count 2.000"));

    // The blocks keep the table order.
    EXPECT_LT(text.find("vexokesra_fan_rpm"), text.find("vexokesra_power_system_watts"));
    // The disk throughput block comes before the NVMe block even though both draw on s.disk.
    EXPECT_LT(text.find("vexokesra_disk_write_bytes_per_sec"), text.find("vexokesra_nvme_health_percent"));

    s.batteryCells.cellVoltagesVolts = {4.1, 4.12};
    s.batteryCells.deltaMillivolts = 20;
    EXPECT_TRUE(hasLine(LANTelemetryServer::buildPrometheusMetrics(metricsProfile(), s),
                        "vexokesra_battery_cell_imbalance_mv 20.000"));
}

TEST(PrometheusMetrics, NVMeHealthIsTheLifeLeft) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    s.disk.smart.isAvailable = true;
    // Health is 100 minus the percentage used, held within 0…100: 3 → 97, 100 and 255 → 0, and −4
    // → 100. The int64 minimum must also give 100 without overflowing the subtraction.
    const std::pair<std::int64_t, const char*> cases[] = {
        {3, "97.000"}, {100, "0.000"}, {255, "0.000"}, {-4, "100.000"},
        {std::numeric_limits<std::int64_t>::min(), "100.000"}};  // no overflow on a damaged value
    for (const auto& [used, health] : cases) {
        s.disk.smart.percentageUsed = used;
        EXPECT_TRUE(hasLine(LANTelemetryServer::buildPrometheusMetrics(metricsProfile(), s),
                            std::string("vexokesra_nvme_health_percent ") + health))
            << used;
    }
}

TEST(PrometheusMetrics, NonFiniteValuesAreWrittenAsIs) {
    auto s = SystemKesraSnapshot::placeholder(dateFromUnixSeconds(1'800'000'000));
    // NaN and infinity are passed straight to the formatter and expected as the bare words "nan"
    // and "inf".
    s.gpu.deviceUtilizationPercent = std::nan("");
    s.disk.readBytesPerSec = INFINITY;
    const std::string text = LANTelemetryServer::buildPrometheusMetrics(metricsProfile(), s);
    EXPECT_TRUE(hasLine(text, "vexokesra_gpu_utilization_percent nan"));
    EXPECT_TRUE(hasLine(text, "vexokesra_disk_read_bytes_per_sec inf"));
}

}  // namespace
}  // namespace vexo
