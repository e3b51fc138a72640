// The pill, strip, pro, top-bar and notch-island presenters and the virtual-memory card.
#include <gtest/gtest.h>

#include <limits>

#include "HUDPresenterTestSupport.hpp"
#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/HUD/HUDNotchIslandPresenter.hpp"
#include "VexoKesraApp/HUD/HUDPillPresenter.hpp"
#include "VexoKesraApp/HUD/HUDProTelemetryPresenter.hpp"
#include "VexoKesraApp/HUD/HUDStripPresenter.hpp"
#include "VexoKesraApp/HUD/HUDTopBarPresenter.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using Metric = KesraMetricKind;

// Rounding goes half away from zero, so 2.5 gives 3 and -2.5 gives -3. The value
// 0.49999999999999994 is the largest double below 0.5. It must give 0, although adding 0.5 to it
// in double arithmetic already yields exactly 1.0.
TEST(KesraRounding, WholeNumbersOnlyFromFiniteValuesInRange) {
    EXPECT_EQ(KesraRounding::halfAwayFromZero(2.5), 3);
    EXPECT_EQ(KesraRounding::halfAwayFromZero(-2.5), -3);
    EXPECT_EQ(KesraRounding::halfAwayFromZero(0.49999999999999994), 0);
    EXPECT_EQ(KesraRounding::truncated(999.9), 999);
    EXPECT_EQ(KesraRounding::ceiling(140.01), 141);
    // NaN, both infinities and ±1e19 must all give an empty result from halfAwayFromZero and
    // truncated, and the text "--" from text. 1e19 is past the int64 maximum of about 9.22e18, so
    // it counts as out of range just as the non-finite values do.
    for (const double broken : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1e19, -1e19}) {
        EXPECT_FALSE(KesraRounding::halfAwayFromZero(broken)) << broken;
        EXPECT_FALSE(KesraRounding::truncated(broken)) << broken;
        EXPECT_EQ(KesraRounding::text(broken), "--") << broken;
    }
    // -9223372036854775808.0 is -2^63, which a double holds exactly and which equals the int64
    // minimum. The lower end of the accepted range is therefore inclusive.
    EXPECT_EQ(KesraRounding::halfAwayFromZero(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    // roundedInt does not fail on large input: it saturates, so 1e12 comes back as INT_MAX. A NaN
    // returns the fallback given as the second argument, here 7.
    EXPECT_EQ(KesraRounding::roundedInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(KesraRounding::roundedInt(std::numeric_limits<double>::quiet_NaN(), 7), 7);
    // ceilingInt rounds up into an int, so 24.2 becomes 25.
    EXPECT_EQ(KesraRounding::ceilingInt(24.2), 25);
}

// The pill keeps the enabled order but skips metrics it cannot show. virtualMemory is listed
// first, yet the default input has isVexoMemraInstalled false, so cpu becomes cell 0.
TEST(HUDPillPresenter, CellsFollowTheEnabledOrderWithDividersAndTheSparkline) {
    auto input = test::hudInput();
    input.hud.enabledMetrics = {Metric::virtualMemory, Metric::cpu, Metric::fan};
    input.hud.showSparklines = true;
    // The history has 30 samples, and the CPU cell's sparkline is expected to hold 24 points. The
    // fan cell gets no sparkline at all.
    input.setHistory(test::history(30));
    auto model = HUDPillPresenter::present(input);
    ASSERT_EQ(model.cells.size(), 2U) << "no VRAM cell without VexoMemra";
    EXPECT_EQ(model.cells[0].metric, Metric::cpu);
    EXPECT_FALSE(model.cells[0].dividerBefore) << "the first visible cell has no divider";
    ASSERT_TRUE(model.cells[0].sparkline);
    EXPECT_EQ(model.cells[0].sparkline->size(), 24U);
    EXPECT_TRUE(model.cells[1].dividerBefore);
    EXPECT_FALSE(model.cells[1].sparkline);

    // One sample gives no sparkline. Five samples, fewer than the 24-point size, are all kept.
    input.setHistory(test::history(1));
    EXPECT_FALSE(HUDPillPresenter::present(input).cells[0].sparkline);
    input.setHistory(test::history(5));
    EXPECT_EQ(HUDPillPresenter::present(input).cells[0].sparkline->size(), 5U);
    // An empty enabled list yields no cells.
    input.hud.enabledMetrics.clear();
    EXPECT_TRUE(HUDPillPresenter::present(input).cells.empty());
}

// Every case starts from a fresh default input and applies one setup lambda. cell must then return
// a reading whose label, value and colour all match.
TEST(HUDPillPresenter, CellTexts) {
    struct Case {
        const char* name;
        Metric metric;
        std::function<void(DesktopHUDInput&)> setup;
        HUDReading expected;
    };
    // The expected accent is read from the default settings record's palette, so these cases
    // follow that default rather than a fixed colour.
    const QColor accent = HUDColorRules::accent(HUDSettings::defaultRecord().palette);
    // fan(rpm) returns a setup lambda that replaces the fan list with a single reading at that
    // speed.
    const auto fan = [](double rpm) {
        return [rpm](DesktopHUDInput& input) { input.snapshot.thermal.fans = {FanReading{.currentRPM = rpm}}; };
    };
    // CPU 69.9 shows "70%" in the accent colour, while 140 is capped at "100%" in danger. eCoreMHz
    // 2064 shows "2.1G". A fan at 999.9 truncates to "999", but 1000 switches to thousands as
    // "1.0k". GPU 104.6 shows "105%" with no cap. Power 9.5 W rounds half away to "10W".
    const Case cases[] = {
        {"cpu accent", Metric::cpu, [](auto& i) { i.snapshot.cpu.userPercent = 69.9; }, {"CPU", "70%", accent}},
        {"cpu capped", Metric::cpu, [](auto& i) { i.snapshot.cpu.userPercent = 140; }, {"CPU", "100%", VexoGlassTokens::danger()}},
        {"clock", Metric::clock, [](auto& i) { i.snapshot.silicon.eCoreMHz = 2064; }, {"GHZ", "2.1G", accent}},
        {"no clock", Metric::clock, [](auto&) {}, {"GHZ", "--", accent}},
        {"fan below 1000", Metric::fan, fan(999.9), {"FAN", "999", VexoGlassTokens::textPrimary()}},
        {"fan at 1000", Metric::fan, fan(1000), {"FAN", "1.0k", VexoGlassTokens::textPrimary()}},
        {"fan stopped", Metric::fan, fan(0), {"FAN", "0", VexoGlassTokens::textPrimary()}},
        {"no fan", Metric::fan, [](auto&) {}, {"FAN", "--", VexoGlassTokens::textPrimary()}},
        {"gpu", Metric::gpu, [](auto& i) { i.snapshot.gpu.deviceUtilizationPercent = 104.6; }, {"GPU", "105%", QColor(56, 232, 255)}},
        {"power", Metric::power, [](auto& i) { i.headlineWatts = 9.5; }, {"PWR", "10W", VexoGlassTokens::warning()}},
        {"no power", Metric::power, [](auto&) {}, {"PWR", "--", VexoGlassTokens::warning()}},
        {"temperature", Metric::temperature, [](auto& i) { i.snapshot.thermal.cpuAverageCelsius = 61.5; },
         {"TMP", "62°C", KesraColorSemantics::forTemperature(61.5)}},
        {"no temperature", Metric::temperature, [](auto&) {}, {"TMP", "--", VexoGlassTokens::textSecondary()}},
        {"network", Metric::network, [](auto& i) { i.snapshot.network.downloadBytesPerSec = 1500; }, {"NET", "↓1.5 KB/s", QColor(92, 196, 255)}},
        {"disk", Metric::disk, [](auto& i) {
             // The SSD value is read plus write: 600 + 600 = 1200 bytes per second, shown as "1.2
             // KB/s".
             i.snapshot.disk.readBytesPerSec = 600;
             i.snapshot.disk.writeBytesPerSec = 600;
         }, {"SSD", "1.2 KB/s", QColor(169, 139, 255)}},
        {"battery", Metric::battery, [](auto& i) {
             // hasBattery must be true for the charge to be shown. A 20% charge takes the danger
             // colour.
             i.snapshot.battery.hasBattery = true;
             i.snapshot.battery.chargePercent = 20;
         }, {"BAT", "20%", VexoGlassTokens::danger()}},
        // A desktop runs on AC: not the red of an empty battery.
        {"no battery", Metric::battery, [](auto&) {}, {"BAT", "AC", VexoGlassTokens::success()}},
        {"memory as bytes", Metric::memory, [](auto& i) {
             // In the usedGB format, 10,480,000,000 used bytes show as "10.5G", using decimal
             // gigabytes to one place, with the success colour.
             i.memoryDisplayFormat = MemoryDisplayFormat::usedGB;
             i.snapshot.memory.totalBytes = 16'000'000'000;
             i.snapshot.memory.usedBytes = 10'480'000'000;
         }, {"RAM", "10.5G", VexoGlassTokens::success()}},
        {"vram percent", Metric::virtualMemory, [](auto& i) {
             // With only swap present, VRAM shows swap used over swap total: 1e9 / 4e9 = "25%", in
             // QColor(56, 232, 255).
             i.isVexoMemraInstalled = true;
             i.virtualMemorySummary.swapTotalBytes = 4'000'000'000;
             i.virtualMemorySummary.swapUsedBytes = 1'000'000'000;
         }, {"VRAM", "25%", QColor(56, 232, 255)}},
        {"vram token with a pool", Metric::virtualMemory, [](auto& i) {
             // With one active disk pool in the both format, the token is the pool's actual disk
             // bytes: 2.5e9 shows as "2.5G" rather than the 64e9 virtual size. The colour becomes
             // QColor(169, 139, 255).
             i.isVexoMemraInstalled = true;
             i.memoryDisplayFormat = MemoryDisplayFormat::both;
             i.virtualMemorySummary.activeDiskPoolCount = 1;
             i.virtualMemorySummary.diskPoolVirtualBytes = 64'000'000'000;
             i.virtualMemorySummary.diskPoolActualDiskBytes = 2'500'000'000;
         }, {"VRAM", "2.5G", QColor(169, 139, 255)}},
    };
    // A new input per case keeps one case's setup from leaking into the next.
    for (const auto& c : cases) {
        auto input = test::hudInput();
        c.setup(input);
        const auto cell = HUDPillPresenter::cell(c.metric, input);
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(*cell, c.expected) << c.name;
    }
}

// The strip ignores the enabled order and lays its gauges out as CPU, RAM, the TMP or VRAM slot,
// then GPU. Clock gets no gauge, and fan and power go to separate optional text blocks.
TEST(HUDStripPresenter, FixedGaugeOrderAndTheFanAndPowerBlocks) {
    auto input = test::hudInput();
    input.hud.enabledMetrics = {Metric::gpu, Metric::fan, Metric::temperature, Metric::memory, Metric::virtualMemory,
                                Metric::cpu, Metric::clock, Metric::power};
    // Even in the usedGB format, 61 of 100 bytes shows as "61%".
    input.memoryDisplayFormat = MemoryDisplayFormat::usedGB;
    input.snapshot.memory.totalBytes = 100;
    input.snapshot.memory.usedBytes = 61;
    input.snapshot.thermal.fans = {FanReading{.currentRPM = 850}};
    auto model = HUDStripPresenter::present(input);
    std::vector<std::string> labels;
    for (const auto& gauge : model.gauges) labels.push_back(gauge.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"CPU", "RAM", "TMP", "GPU"}));
    EXPECT_EQ(model.gauges[1].value, "61%") << "the strip's RAM is always a percentage";
    // With no temperature reading, the value is "--", yet this test expects progress to be 0.125
    // rather than 0.
    EXPECT_EQ(model.gauges[2].value, "--");
    EXPECT_DOUBLE_EQ(model.gauges[2].progress, 0.125);
    // 850 RPM is expected as "0.8k": the strip writes the fan in thousands even below 1000, unlike
    // the pill's "999".
    EXPECT_EQ(model.fanText, "0.8k");
    EXPECT_FALSE(model.powerText) << "no power figure, no block";

    // Setting isVexoMemraInstalled swaps TMP for VRAM at index 2. 23.6 W rounds to "24W". With the
    // fans cleared, fanText is empty.
    input.isVexoMemraInstalled = true;
    input.headlineWatts = 23.6;
    input.snapshot.thermal.fans.clear();
    model = HUDStripPresenter::present(input);
    EXPECT_EQ(model.gauges.at(2).label, "VRAM");
    EXPECT_EQ(model.powerText, "24W");
    EXPECT_FALSE(model.fanText);
    // With no enabled metrics, the strip has no gauges.
    input.hud.enabledMetrics.clear();
    model = HUDStripPresenter::present(input);
    EXPECT_TRUE(model.gauges.empty());
}

// With no metrics enabled, the pro layout still builds four gauges and three mini tiles. Each
// optional section turns on only through its own switch or the install flag.
TEST(HUDProTelemetryPresenter, SectionsFollowTheirOwnSwitchesNotTheEnabledMetrics) {
    auto input = test::hudInput();
    input.hud.enabledMetrics.clear();
    input.hud.showSparklines = false;
    input.hud.showPerCoreBars = false;
    input.hud.showTopProcesses = false;
    input.setHistory(test::history(100));
    // A core and a process are given, so the missing perCore and processes sections come from the
    // switches and not from lack of data.
    input.snapshot.cpu.perCore = {CoreLoadEntry{}};
    input.snapshot.topCPUProcesses = {TopProcessEntry::make(1, "a", "", 1, 1, 1, 0, 0, 0)};
    auto model = HUDProTelemetryPresenter::present(input);
    EXPECT_EQ(model.gauges.size(), 4U);
    EXPECT_EQ(model.miniTiles.size(), 3U);
    EXPECT_FALSE(model.sparklines);
    EXPECT_FALSE(model.perCore);
    EXPECT_FALSE(model.virtualMemory);
    EXPECT_FALSE(model.processes);
    EXPECT_TRUE(model.pinnedTiles.empty());
    // The pro layout labels its third gauge "TEMP", where the other layouts use "TMP".
    EXPECT_EQ(model.gauges[2].label, "TEMP");
    // A missing fan gives "--" in textPrimary. The second tile, power, also shows "--" when
    // headlineWatts is unset.
    EXPECT_EQ(model.miniTiles[0], (HUDReading{"FAN", "--", VexoGlassTokens::textPrimary()}));
    EXPECT_EQ(model.miniTiles[1].value, "--");

    input.hud.showSparklines = true;
    input.hud.showPerCoreBars = true;
    input.hud.showTopProcesses = true;
    input.isVexoMemraInstalled = true;
    input.headlineWatts = 12.34;
    input.snapshot.cpu.loadAverage1m = 1.25;
    input.snapshot.thermal.fans = {FanReading{.currentRPM = 2409.5}};
    input.snapshot.thermal.systemState = SystemThermalState::serious;
    input.snapshot.topCPUProcesses.clear();
    // Five processes with pids 10 to 14 get CPU 70 - pid (60 down to 56) and 1 << 20 = 1,048,576
    // bytes of memory, which row 2 shows as "1.0 MB". Only three rows are expected.
    for (int pid = 10; pid < 15; ++pid) {
        input.snapshot.topCPUProcesses.push_back(TopProcessEntry::make(pid, "p" + std::to_string(pid), "", 70.0 - pid, 1 << 20, 1, 0, 0, 0));
    }
    // 88% takes the danger colour. 69.6 displays as "70%".
    input.snapshot.topCPUProcesses[0].cpuPercent = 88;
    input.snapshot.topCPUProcesses[1].cpuPercent = 69.6;
    // With the tr language, the thermal text, the sparkline title, the labels and the process
    // title come out in Turkish. The serious thermal state maps to the warning colour.
    input.language = VexoLanguage::tr;
    model = HUDProTelemetryPresenter::present(input);
    EXPECT_EQ(model.header.thermalText, "Sıcak");
    EXPECT_EQ(model.header.thermalColor, VexoGlassTokens::warning());
    ASSERT_TRUE(model.sparklines);
    // A 100-sample history gives 60 CPU values.
    EXPECT_EQ(model.sparklines->cpuValues.size(), 60U);
    EXPECT_EQ(model.sparklines->temperatureValues.size(), 30U) << "absent temperatures are skipped";
    EXPECT_EQ(model.sparklines->cpuTitle, "CPU Yükü");
    ASSERT_TRUE(model.perCore);
    // A load average of 1.25 appears as "Load 1.2", one decimal place, and the word stays "Load"
    // under tr.
    EXPECT_EQ(model.perCore->loadText, "Load 1.2");
    // Unlike the pill's "2.4k" style, the pro tile shows whole revolutions, so 2409.5 RPM becomes
    // "2410 RPM". Power keeps one decimal, so 12.34 W shows as "12.3 W".
    EXPECT_EQ(model.miniTiles[0].value, "2410 RPM");
    EXPECT_EQ(model.miniTiles[1], (HUDReading{"GÜÇ", "12.3 W", VexoGlassTokens::warning()}));
    EXPECT_EQ(model.miniTiles[2].label, "AĞ");
    ASSERT_TRUE(model.virtualMemory);
    EXPECT_TRUE(model.virtualMemory->detail) << "the pro layout's card always has its detail line";
    ASSERT_TRUE(model.processes);
    ASSERT_EQ(model.processes->rows.size(), 3U);
    EXPECT_EQ(model.processes->title, "En Yoğun Süreçler");
    EXPECT_EQ(model.processes->rows[0].cpuColor, VexoGlassTokens::danger());
    EXPECT_EQ(model.processes->rows[1].cpuText, "70%");
    EXPECT_EQ(model.processes->rows[1].cpuColor, HUDColorRules::accent(input.hud.palette)) << "the colour follows 69.6, not 70";
    EXPECT_EQ(model.processes->rows[2].memoryText, "1.0 MB");

    // Four pinned readings give only three tiles. Each label is the pin emoji followed by the raw
    // key, and 55.55 shows as "55.5°C".
    input.pinnedSensorReadings = {ThermalSensorReading{.key = "Tp01", .celsius = 55.55},
                                  ThermalSensorReading{.key = "Tp05", .celsius = 60},
                                  ThermalSensorReading{.key = "Tg0f", .celsius = 48},
                                  ThermalSensorReading{.key = "Ts0P", .celsius = 30}};
    model = HUDProTelemetryPresenter::present(input);
    ASSERT_EQ(model.pinnedTiles.size(), 3U);
    EXPECT_EQ(model.pinnedTiles[0].label, "📌 Tp01");
    EXPECT_EQ(model.pinnedTiles[0].value, "55.5°C");
}

// A bare snapshot yields six items. The network item's label is the arrow "↓" rather than a word.
TEST(HUDTopBarPresenter, AbsentReadingsDropTheirItems) {
    auto input = test::hudInput();
    std::vector<std::string> labels;
    for (const auto& item : HUDTopBarPresenter::present(input).items) labels.push_back(item.reading.label);
    // No clock, no fans, no power, no battery, no VexoMemra on a bare snapshot.
    EXPECT_EQ(labels, (std::vector<std::string>{"CPU", "RAM", "TMP", "GPU", "↓", "SSD"}));

    // Once clock, fan, power, battery and the install flag are all set, the bar grows to eleven
    // items. The clock, "3.2G" from pCoreMHz 3204 under the label CLK, sits at index 1.
    input.snapshot.silicon.pCoreMHz = 3204;
    input.snapshot.thermal.fans = {FanReading{.currentRPM = 1234.5}};
    input.headlineWatts = 7.5;
    input.snapshot.battery.hasBattery = true;
    input.snapshot.battery.chargePercent = 80;
    input.isVexoMemraInstalled = true;
    // In the both format, RAM reads "8G·50%" for 8e9 of 16e9 bytes. VRAM at index 3 reads
    // "1.0G/25%" for 1e9 of 4e9 bytes of swap.
    input.memoryDisplayFormat = MemoryDisplayFormat::both;
    input.snapshot.memory.totalBytes = 16'000'000'000;
    input.snapshot.memory.usedBytes = 8'000'000'000;
    input.virtualMemorySummary.swapTotalBytes = 4'000'000'000;
    input.virtualMemorySummary.swapUsedBytes = 1'000'000'000;
    const auto model = HUDTopBarPresenter::present(input);
    ASSERT_EQ(model.items.size(), 11U);
    EXPECT_EQ(model.items[1].reading.value, "3.2G");
    EXPECT_EQ(model.items[1].reading.label, "CLK");
    EXPECT_EQ(model.items[2].reading.value, "8G·50%");
    EXPECT_EQ(model.items[3].reading.value, "1.0G/25%") << "token, slash and percentage whatever the format";
    EXPECT_EQ(model.items[6].reading.value, "1235") << "whole revolutions, no k";
    // 7.5 W rounds half away to "8W".
    EXPECT_EQ(model.items[7].reading.value, "8W");
    EXPECT_EQ(model.items[10].reading.value, "80%");
    // With no enabled metrics, the top bar is empty.
    input.hud.enabledMetrics.clear();
    EXPECT_TRUE(HUDTopBarPresenter::present(input).items.empty());
}

// Widths of 150 and 81 both give a gap of 160, and 300 gives 260, which pins a floor and a
// ceiling. An 80-wide gap is hidden while 81 is shown, and NaN or zero width is hidden too.
// Heights are held within 30 to 40, so 24 becomes 30, 44 becomes 40 and 37 is kept. Every hidden
// case reports 0 and 30.
TEST(HUDNotchIslandPresenter, GeometryOfTheGapAndTheBand) {
    using Geometry = HUDNotchIslandPresenter::Geometry;
    struct Case {
        double width, height;
        Geometry expected;
    };
    const Case cases[] = {
        {200, 32, {true, 208, 32}}, {150, 32, {true, 160, 32}}, {300, 32, {true, 260, 32}},
        {80, 32, {false, 0, 30}},   {81, 32, {true, 160, 32}},  {200, 24, {true, 208, 30}},
        {200, 44, {true, 208, 40}}, {200, 37, {true, 208, 37}}, {0, 44, {false, 0, 30}},
        {std::numeric_limits<double>::quiet_NaN(), 32, {false, 0, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUDNotchIslandPresenter::geometry(c.width, c.height), c.expected) << c.width << " × " << c.height;
    }
}

// On a bare input the left wing holds CPU and TMP, and the right wing holds RAM and GPU, whatever
// metrics are enabled.
TEST(HUDNotchIslandPresenter, FixedReadingsWithPowerElseFan) {
    auto input = test::hudInput();
    auto model = HUDNotchIslandPresenter::present(input);
    std::vector<std::string> left, right;
    for (const auto& item : model.leftWing) left.push_back(item.label + ":" + item.value);
    for (const auto& item : model.rightWing) right.push_back(item.label + ":" + item.value);
    EXPECT_EQ(left, (std::vector<std::string>{"CPU:0%", "TMP:--"}));
    EXPECT_EQ(right, (std::vector<std::string>{"RAM:0%", "GPU:0%"})) << "a desktop without power or fans ends with the GPU";

    // pCoreMHz 3490 adds an unlabelled "3.5G" in the accent colour at left index 1. That moves the
    // temperature to index 2, where 61.6 shows as "62°".
    input.snapshot.silicon.pCoreMHz = 3490;
    input.snapshot.thermal.cpuAverageCelsius = 61.6;
    input.snapshot.thermal.fans = {FanReading{.currentRPM = 2410}};
    input.isVexoMemraInstalled = true;
    model = HUDNotchIslandPresenter::present(input);
    EXPECT_EQ(model.leftWing[1], (HUDReading{"", "3.5G", HUDColorRules::accent(input.hud.palette)}));
    EXPECT_EQ(model.leftWing[2].value, "62°");
    // With the install flag set, VM sits at right index 1. The fan, 2410 RPM as "2.4k" under the
    // label "F", goes last.
    EXPECT_EQ(model.rightWing[1].label, "VM");
    EXPECT_EQ(model.rightWing.back(), (HUDReading{"F", "2.4k", VexoGlassTokens::textPrimary()}));
    // Once headlineWatts is set, an unlabelled "11W" in the warning colour takes the last slot
    // instead of the fan. 11.4 W rounds down to 11.
    input.headlineWatts = 11.4;
    input.hud.enabledMetrics = {Metric::cpu};
    model = HUDNotchIslandPresenter::present(input);
    EXPECT_EQ(model.rightWing.size(), 3U) << "VM only while its metric is enabled";
    EXPECT_EQ(model.rightWing.back(), (HUDReading{"", "11W", VexoGlassTokens::warning()}));
}

// An empty summary under tr shows "Boşta", with no minimum fill, no detail and the tint QColor(56,
// 232, 255).
TEST(HUDVirtualMemoryCardPresenter, TintValueBarAndDetailLine) {
    VexoVirtualMemorySummary empty;
    auto card = HUDVirtualMemoryCardPresenter::present(empty, true, VexoLanguage::tr);
    EXPECT_EQ(card.valueText, "Boşta");
    EXPECT_EQ(card.title, "SANAL RAM");
    EXPECT_EQ(card.minimumFill, 0);
    EXPECT_FALSE(card.detail);
    EXPECT_EQ(card.tint, QColor(56, 232, 255));

    // 10e6 of 2e9 bytes is half a percent and shows as "(1%)". Once anything is used, minimumFill
    // becomes 4.
    VexoVirtualMemorySummary swap;
    swap.swapTotalBytes = 2'000'000'000;
    swap.swapUsedBytes = 10'000'000;
    card = HUDVirtualMemoryCardPresenter::present(swap, true, VexoLanguage::en);
    EXPECT_EQ(card.valueText, "10.0 MB / 2.00 GB (1%)");
    // The compact form, with true as the second argument, uses 9.5 value points. The full form
    // uses 10 and always adds a detail line, which here carries only the swap text.
    EXPECT_EQ(card.valuePoints, 9.5);
    EXPECT_EQ(card.minimumFill, 4);
    EXPECT_FALSE(card.detail) << "compact: detail only with VexoMemra's areas";
    card = HUDVirtualMemoryCardPresenter::present(swap, false, VexoLanguage::en);
    ASSERT_TRUE(card.detail);
    EXPECT_EQ(card.detail->swapText, "Swap 10.0 MB");
    EXPECT_FALSE(card.detail->areaText);
    EXPECT_EQ(card.valuePoints, 10);

    // An active pool switches the tint to QColor(169, 139, 255). The area text shows actual over
    // virtual bytes to two decimals.
    VexoVirtualMemorySummary both = swap;
    both.activeDiskPoolCount = 1;
    both.diskPoolVirtualBytes = 64'000'000'000;
    both.diskPoolActualDiskBytes = 12'400'000'000;
    both.frozenAppCount = 2;
    card = HUDVirtualMemoryCardPresenter::present(both, true, VexoLanguage::en);
    EXPECT_EQ(card.tint, QColor(169, 139, 255));
    ASSERT_TRUE(card.detail);
    EXPECT_EQ(card.detail->areaText, "• Pool 12.40 GB/64.00 GB");
    // The frozen count follows a snowflake with U+FE0E, the variation selector that asks for text
    // rather than emoji presentation.
    EXPECT_EQ(card.detail->frozenText, "\u2744\uFE0E 2");
    both.mountedSparseDiskCount = 1;
    both.sparseDiskVirtualBytes = 8'000'000'000;
    both.sparseDiskActualBytes = 1'000'000'000;
    card = HUDVirtualMemoryCardPresenter::present(both, true, VexoLanguage::en);
    EXPECT_EQ(card.detail->areaText, "• vDisk 1.00 GB/8.00 GB") << "only the sparse disk is named";
    // A sparse-disk area text is marked to truncate in the middle.
    EXPECT_TRUE(card.detail->areaTruncatesMiddle);
    // A pressure level of "critical" overrides the tint with the danger colour.
    both.pressureLevel = "critical";
    EXPECT_EQ(HUDVirtualMemoryCardPresenter::present(both, true, VexoLanguage::en).tint, VexoGlassTokens::danger());

    // Full or beyond: the fill spans the bar.
    VexoVirtualMemorySummary full;
    full.swapTotalBytes = 100;
    full.swapUsedBytes = 100;
    // 100 used of 100 total gives a fillFraction of exactly 1.
    EXPECT_EQ(HUDVirtualMemoryCardPresenter::present(full, true, VexoLanguage::en).fillFraction, 1);
}

}  // namespace
}  // namespace vexo
