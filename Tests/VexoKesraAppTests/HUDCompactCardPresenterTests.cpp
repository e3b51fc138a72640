/*
 * Checks HUDCompactCardPresenter::present, which turns one HUD input (settings, a live snapshot,
 * history, pins and language) into a card model of gauges, metric rows, a header, an optional
 * trend section and an optional virtual-memory card. Each test builds a fresh input with
 * test::hudInput, changes only the fields it probes, calls present again and reads one part of the
 * result. clockText is also called directly on a bare SiliconClockPowerSnapshot. The two helpers
 * flatten gauges to their labels and look rows up by id, so the checks depend on labels and ids
 * rather than positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HUDPresenterTestSupport.hpp"
#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDCompactCardPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using Model = HUDCompactCardPresenter::Model;
using Metric = KesraMetricKind;

// Only the label of each gauge is kept, in model order, so a whole case can be compared against
// one expected vector.
std::vector<std::string> gaugeLabels(const Model& model) {
    std::vector<std::string> labels;
    for (const auto& gauge : model.gauges) labels.push_back(gauge.label);
    return labels;
}

// Returns a pointer into model.rows, or nullptr when no row has that id. The pointer lives only as
// long as the model; calls on the temporary from present stay valid because the temporary lasts to
// the end of the full expression.
const HUDCompactCardPresenter::MetricRow* row(const Model& model, const std::string& id) {
    for (const auto& entry : model.rows) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

// Gauge order is fixed as CPU, RAM, TMP whatever the enabled order. GPU is appended only while
// fewer than three of those are enabled: with all four enabled it is dropped, and with GPU listed
// first it still comes last. A metric that has no gauge, such as network alone, yields no gauges
// at all.
TEST(HUDCompactCardPresenter, TheGPUGaugeStandsInForAMissingOneOfTheFirstThree) {
    struct Case {
        std::vector<Metric> metrics;
        std::vector<std::string> gauges;
    };
    const Case cases[] = {
        {{Metric::cpu, Metric::memory, Metric::temperature, Metric::gpu}, {"CPU", "RAM", "TMP"}},
        {{Metric::gpu, Metric::cpu, Metric::memory}, {"CPU", "RAM", "GPU"}},
        {{Metric::temperature, Metric::gpu}, {"TMP", "GPU"}},
        {{Metric::network}, {}},
    };
    for (const auto& c : cases) {
        auto input = test::hudInput();
        input.hud.enabledMetrics = c.metrics;
        EXPECT_EQ(gaugeLabels(HUDCompactCardPresenter::present(input)), c.gauges);
    }
}

TEST(HUDCompactCardPresenter, GaugeReadingsAndColours) {
    auto input = test::hudInput();
    const QColor accent = HUDColorRules::accent(input.hud.palette);
    // CPU: the load colour from 70 and 88, the accent below.
    struct Load {
        double user;
        QColor colour;
    };
    // Both thresholds are inclusive: 69.9 keeps the accent, 70 turns to warning, 87.9 is still
    // warning and 88 is danger. A reading of 140 has no separate colour beyond danger.
    const Load loads[] = {{69.9, accent}, {70, VexoGlassTokens::warning()}, {87.9, VexoGlassTokens::warning()},
                          {88, VexoGlassTokens::danger()}, {140, VexoGlassTokens::danger()}};
    for (const auto& load : loads) {
        input.snapshot.cpu.userPercent = load.user;
        const auto gauge = HUDCompactCardPresenter::present(input).gauges.at(0);
        EXPECT_EQ(gauge.color, load.colour) << load.user;
    }
    input.snapshot.cpu.userPercent = 42.5;
    // 42.5 prints as "43%", so a half rounds up instead of to even.
    EXPECT_EQ(HUDCompactCardPresenter::present(input).gauges.at(0).value, "43%");

    // The temperature ring: 0.125 without a reading, 0.05 at the floor, full from 105 °C.
    struct Temperature {
        std::optional<double> celsius;
        double progress;
        std::string text;
    };
    // Both nullopt and NaN count as no reading and print "--". Besides the floor and the full
    // ring, 65 °C sits exactly at half, and anything above 105 stays capped at 1.
    const Temperature temperatures[] = {{std::nullopt, 0.125, "--"},
                                        {std::numeric_limits<double>::quiet_NaN(), 0.125, "--"},
                                        {20, 0.05, "20°"},
                                        {65, 0.5, "65°"},
                                        {105, 1, "105°"},
                                        {130, 1, "130°"}};
    for (const auto& t : temperatures) {
        input.snapshot.thermal.cpuAverageCelsius = t.celsius;
        const auto gauge = HUDCompactCardPresenter::present(input).gauges.at(2);
        EXPECT_EQ(gauge.label, "TMP");
        EXPECT_DOUBLE_EQ(gauge.progress, t.progress);
        EXPECT_EQ(gauge.value, t.text);
    }
    input.snapshot.thermal.cpuAverageCelsius.reset();
    // Only the missing-reading case is checked here; without a value the gauge falls back to the
    // secondary text colour instead of a load colour.
    EXPECT_EQ(HUDCompactCardPresenter::present(input).gauges.at(2).color, VexoGlassTokens::textSecondary());
    input.temperatureUnit = TemperatureUnit::fahrenheit;
    input.snapshot.thermal.cpuAverageCelsius = 50;
    // The unit setting changes only the printed number: 50 °C becomes 50 × 9 / 5 + 32 = 122, still
    // shown with a bare degree sign.
    EXPECT_EQ(HUDCompactCardPresenter::present(input).gauges.at(2).value, "122°");

    // GPU above 100 % passes to the gauge unchanged.
    input.hud.enabledMetrics = {Metric::cpu, Metric::gpu};
    input.snapshot.gpu.deviceUtilizationPercent = 104.6;
    const auto gpu = HUDCompactCardPresenter::present(input).gauges.at(1);
    // Progress is the percentage divided by 100 with no cap, so 104.6 gives 1.046, unlike the
    // temperature ring. The text rounds it to "105%".
    EXPECT_DOUBLE_EQ(gpu.progress, 1.046);
    EXPECT_EQ(gpu.value, "105%");
    EXPECT_EQ(gpu.color, VexoGlassTokens::danger());
}

TEST(HUDCompactCardPresenter, ClockText) {
    struct Case {
        std::optional<double> pCore;
        std::optional<double> gpu;
        std::string text;
    };
    // NaN, zero and negative P-core clocks print "--". The MHz/GHz choice is made before rounding:
    // 999.6 stays in MHz and prints "1000 MHz", while 3204 becomes 3.204 GHz, shown with two
    // decimals. The GPU part is appended only when present, rounded to whole MHz: 1398.5 becomes
    // 1399M.
    const Case cases[] = {
        {0, std::nullopt, "--"},
        {-5, std::nullopt, "--"},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, "--"},
        {999.6, std::nullopt, "1000 MHz"},
        {912, std::nullopt, "912 MHz"},
        {3204, std::nullopt, "3.20 GHz"},
        {0, 1398.4, "-- · GPU 1398M"},
        {3504, 1398.5, "3.50 GHz · GPU 1399M"},
    };
    for (const auto& c : cases) {
        SiliconClockPowerSnapshot silicon;
        silicon.pCoreMHz = c.pCore;
        silicon.gpuMHz = c.gpu;
        EXPECT_EQ(HUDCompactCardPresenter::clockText(silicon), c.text);
    }
    // Only an absent P-core clock removes the row.
    auto input = test::hudInput();
    // The default test input carries no P-core clock, so there is no clock row. A zero clock,
    // although it prints "--", still brings the row back.
    EXPECT_EQ(row(HUDCompactCardPresenter::present(input), "clock"), nullptr);
    input.snapshot.silicon.pCoreMHz = 0;
    ASSERT_NE(row(HUDCompactCardPresenter::present(input), "clock"), nullptr);
}

TEST(HUDCompactCardPresenter, MetricRowTexts) {
    auto input = test::hudInput();
    // 1234.5 RPM rounds to 1235, and every fan is listed joined by " / ", including one at 0 RPM.
    input.snapshot.thermal.fans = {FanReading{.currentRPM = 1234.5}, FanReading{.currentRPM = 0}};
    input.snapshot.battery.hasBattery = true;
    input.snapshot.battery.isCharging = true;
    input.snapshot.battery.chargePercent = 20;
    input.snapshot.battery.healthPercent = 91.4;
    // Byte rates use 1000-based units: 3,200,000 B/s is 3.2 MB/s and 755,600 is 755.6 KB/s. 999
    // stays in B/s, while 48,000,000 keeps one decimal as "48.0 MB/s".
    input.snapshot.network.downloadBytesPerSec = 3'200'000;
    input.snapshot.network.uploadBytesPerSec = 755'600;
    input.snapshot.disk.readBytesPerSec = 999;
    input.snapshot.disk.writeBytesPerSec = 48'000'000;
    input.snapshot.gpu.deviceUtilizationPercent = 27.4;
    input.snapshot.thermal.gpuAverageCelsius = 47.2;
    // Memory is likewise shown in 1000-based GB with two decimals: 10.48 GB used of 17.18 GB.
    input.snapshot.memory.totalBytes = 17'180'000'000;
    input.snapshot.memory.usedBytes = 10'480'000'000;
    const auto model = HUDCompactCardPresenter::present(input);

    struct Case {
        const char* id;
        std::string label;
        std::string value;
        QColor colour;
    };
    // The battery row goes to danger at 20 % while charging; its health of 91.4 prints as "91% H".
    // The GPU row joins the utilization and the GPU temperature, 27.4 % and 47.2 °, as "27% ·
    // 47°".
    const Case cases[] = {
        {"fan", "FAN", "1235 / 0 RPM", VexoGlassTokens::textPrimary()},
        {"battery", "BAT", "⚡20% · 91% H", VexoGlassTokens::danger()},
        {"network", "NET", "↓3.2 MB/s ↑755.6 KB/s", HUDColorRules::networkBlue()},
        {"disk", "SSD", "R 999 B/s · W 48.0 MB/s", QColor(170, 139, 255)},
        {"gpu", "GPU", "27% · 47°", QColor(56, 232, 255)},
        {"memory", "RAM", "10.48 GB / 17.18 GB", VexoGlassTokens::success()},
    };
    for (const auto& c : cases) {
        const auto* entry = row(model, c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->label, c.label) << c.id;
        EXPECT_EQ(entry->value, c.value) << c.id;
        EXPECT_EQ(entry->accent, c.colour) << c.id;
    }
    // Rows in the card's fixed order.
    std::vector<std::string> ids;
    for (const auto& entry : model.rows) ids.push_back(entry.id);
    // The order does not follow the order of the case table above, so the presenter fixes it
    // itself.
    EXPECT_EQ(ids, (std::vector<std::string>{"memory", "gpu", "fan", "network", "disk", "battery"}));

    // 21 % is healthy; not charging drops the sign; Turkish labels for fans and network.
    input.snapshot.battery.chargePercent = 21;
    input.snapshot.battery.isCharging = false;
    input.language = VexoLanguage::tr;
    const auto turkish = HUDCompactCardPresenter::present(input);
    // Raising the charge from 20 to 21 turns the battery accent from danger to success. Clearing
    // isCharging removes only the leading sign.
    EXPECT_EQ(row(turkish, "battery")->value, "21% · 91% H");
    EXPECT_EQ(row(turkish, "battery")->accent, VexoGlassTokens::success());
    EXPECT_EQ(row(turkish, "network")->label, "AĞ");
    // Only some labels are translated: network changes with the language, the fan label does not.
    EXPECT_EQ(row(turkish, "fan")->label, "FAN");
    EXPECT_EQ(turkish.header.openStudioHelp, "VexoKesra Stüdyo'yu Aç");

    // A fan speed that is not a number keeps the row drawing.
    input.snapshot.thermal.fans = {FanReading{.currentRPM = std::numeric_limits<double>::infinity()}};
    // An infinite RPM prints "--" but keeps the " RPM" suffix, so the row still has a value to
    // draw.
    EXPECT_EQ(row(HUDCompactCardPresenter::present(input), "fan")->value, "-- RPM");
}

TEST(HUDCompactCardPresenter, SectionsComeAndGoWithTheirMetricsAndData) {
    auto input = test::hudInput();
    input.hud.showSparklines = true;
    input.hud.showPerCoreBars = true;
    // Two per-core entries and four performance cores let the cores tile appear. The cluster
    // averages 61.4 and 10.5 round to P61 and E11, so 10.5 rounds up.
    input.snapshot.cpu.perCore = {CoreLoadEntry{}, CoreLoadEntry{}};
    input.snapshot.cpu.performanceAveragePercent = 61.4;
    input.snapshot.cpu.efficiencyAveragePercent = 10.5;
    input.hardwareProfile.performanceCores = 4;

    // One history point: no trend row, no cores tile.
    input.setHistory(test::history(1));
    // A single history point gives no trend section at all, not an empty one.
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).trend);
    input.setHistory(test::history(100));
    auto trend = HUDCompactCardPresenter::present(input).trend;
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->clusterText, "P61 E11");
    // With 100 points the CPU series is cut to the last 45 values; the first kept value, 55, comes
    // from test::history.
    ASSERT_EQ(trend->cpuValues.size(), 45U);
    EXPECT_EQ(trend->cpuValues.front(), 55);
    EXPECT_TRUE(trend->cores);
    input.hardwareProfile.performanceCores = 0;
    input.hud.showPerCoreBars = false;
    trend = HUDCompactCardPresenter::present(input).trend;
    // Zero performance cores and disabled per-core bars are set together, so this check does not
    // tell which one removes the cluster text and which removes the cores tile.
    EXPECT_FALSE(trend->clusterText);
    EXPECT_FALSE(trend->cores);

    // Power badge only with power enabled and known; lock only while locked.
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).header.powerBadge);
    input.headlineWatts = 12.5;
    // 12.5 W is shown as "12W", unlike the CPU gauge, where 42.5 went up to 43.
    EXPECT_EQ(HUDCompactCardPresenter::present(input).header.powerBadge, "12W");
    // The erase-remove idiom drops every power entry from the enabled list, after which the badge
    // disappears even though headlineWatts is still set.
    input.hud.enabledMetrics.erase(std::remove(input.hud.enabledMetrics.begin(), input.hud.enabledMetrics.end(), Metric::power),
                                   input.hud.enabledMetrics.end());
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).header.powerBadge);
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).header.showsLock);
    input.hud.isPositionLocked = true;
    EXPECT_TRUE(HUDCompactCardPresenter::present(input).header.showsLock);

    // Pinned sensors: the first three only, in pin order.
    for (int index = 0; index < 4; ++index) {
        input.pinnedSensorReadings.push_back(
            ThermalSensorReading{.id = "smc:T" + std::to_string(index), .key = "T" + std::to_string(index), .celsius = 40.25 + index});
    }
    std::vector<std::string> pinned;
    for (const auto& entry : HUDCompactCardPresenter::present(input).rows) {
        // Pinned-sensor rows are recognised by their "pin.fill" symbol and shown as the sensor key
        // plus a one-decimal Celsius value.
        if (entry.symbol == "pin.fill") pinned.push_back(entry.label + " " + entry.value);
    }
    // Four pins go in, and the fourth, T3, is dropped. Each .25 reading prints with the lower
    // digit: 40.25 becomes 40.2.
    EXPECT_EQ(pinned, (std::vector<std::string>{"T0 40.2°C", "T1 41.2°C", "T2 42.2°C"}));

    // The virtual-memory card: never without VexoMemra; with it, when enabled or in use.
    input.hud.enabledMetrics = {Metric::cpu};
    input.virtualMemorySummary.swapUsedBytes = 1'000'000;
    // Swap in use is not enough while isVexoMemraInstalled is false. Once it is true, either swap
    // in use or an enabled virtualMemory metric brings the card back.
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).virtualMemory);
    input.isVexoMemraInstalled = true;
    EXPECT_TRUE(HUDCompactCardPresenter::present(input).virtualMemory);
    input.virtualMemorySummary.swapUsedBytes = 0;
    EXPECT_FALSE(HUDCompactCardPresenter::present(input).virtualMemory);
    input.hud.enabledMetrics.push_back(Metric::virtualMemory);
    EXPECT_TRUE(HUDCompactCardPresenter::present(input).virtualMemory);
}

}  // namespace
}  // namespace vexo
