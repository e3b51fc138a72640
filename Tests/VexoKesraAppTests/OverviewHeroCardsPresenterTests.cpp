/*
 * Checks that OverviewHeroCardsPresenter turns one system snapshot, a telemetry history and the
 * app configuration into the six overview hero cards: CPU, memory, thermal, GPU, power/battery and
 * network/disk. Each test fills a HeroScene and edits only the fields it probes. It calls a
 * per-card builder through HeroScene::inputs(), then compares gauge colour, progress and text,
 * stat lines, trailing labels and sparklines. Helpers of the presenter (powerScaleTop,
 * thermalProgress, virtualRAMText) are also called directly with boundary values. Scene edits
 * carry over from step to step within a test, so later expectations depend on earlier edits.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/OverviewHeroCardsPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

/// A scene the cards are drawn from; each test changes what it looks at.
struct HeroScene {
    // The thermal test shows this placeholder has no CPU temperature and no fans. The power test
    // relies on it having no battery, so the power card shows its power form.
    SystemKesraSnapshot snapshot = SystemKesraSnapshot::placeholder(Date{});
    std::vector<TelemetryHistoryPoint> history;
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    VexoLanguage language = VexoLanguage::en;
    // Any nonzero count lets the CPU card add its P / E line; the CPU test sets 0 to remove it.
    std::int64_t performanceCores = 4;
    // While false, the memory card stays at three stat lines and adds no virtual RAM line.
    bool memraInstalled = false;
    VexoVirtualMemorySummary virtualMemory{};
    // Left empty, the power gauge reads 0W at progress 0.125 and the card gets no trailing text.
    std::optional<double> headlineWatts;

    // The order has to match the presenter's Inputs aggregate. A field set on the scene but not
    // passed here never reaches the cards.
    OverviewHeroCardsPresenter::Inputs inputs() const {
        return {snapshot, history, config, language, performanceCores, memraInstalled, virtualMemory, headlineWatts};
    }
    // This is the expected colour for a CPU gauge below 70% and for the CPU title. It follows the
    // configured HUD palette, so no test hard-codes it.
    QColor accent() const { return VexoProductPaletteColors::accentColor(config.hud.palette); }
};

// Flattens stat lines to label/value pairs, so a card's whole list compares in one assertion while
// colours and flags are ignored.
std::vector<std::pair<std::string, std::string>> lines(const OverviewHeroCardsPresenter::Card& card) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& line : card.statLines) out.emplace_back(line.label, line.value);
    return out;
}

TEST(OverviewHeroCards, CPUGaugeColourAndTexts) {
    HeroScene scene;
    // The gauge colour is chosen from the unrounded value while the text is rounded. So 69.5 shows
    // "70%" yet stays accent, warning starts at exactly 70, and danger starts at exactly 88.
    const struct {
        double user;
        QColor color;
        const char* value;
    } cases[] = {{69.9, scene.accent(), "70%"},
                 {69.5, scene.accent(), "70%"},  // halves away from zero
                 {70, VexoGlassTokens::warning(), "70%"},
                 {87.99, VexoGlassTokens::warning(), "88%"},
                 {88, VexoGlassTokens::danger(), "88%"},
                 {std::numeric_limits<double>::quiet_NaN(), scene.accent(), "0%"}};  // a NaN sum counts as 0
    // Each pass overwrites only userPercent; the rest of the scene carries over from case to case.
    for (const auto& c : cases) {
        scene.snapshot.cpu.userPercent = c.user;
        const auto card = OverviewHeroCardsPresenter::cpu(scene.inputs());
        EXPECT_EQ(card.gauge->color, c.color) << c.user;
        EXPECT_EQ(card.gauge->valueText, c.value) << c.user;
        // The label reads "TOTAL" whatever the value.
        EXPECT_EQ(card.gauge->labelText, "TOTAL");
    }

    // Resets the CPU snapshot so the stat lines see only the fields set below.
    scene.snapshot.cpu = CPUSnapshot{};
    scene.snapshot.cpu.userPercent = 12.34;
    scene.snapshot.cpu.systemPercent = 5.06;
    scene.snapshot.cpu.performanceAveragePercent = 40.5;
    scene.snapshot.cpu.efficiencyAveragePercent = 12.4;
    scene.snapshot.cpu.loadAverage1m = 2.44;
    // Turkish changes the User/System labels only. Numbers keep a dot decimal, and "P / E" and
    // "Load" stay as written.
    scene.language = VexoLanguage::tr;
    auto card = OverviewHeroCardsPresenter::cpu(scene.inputs());
    // The load average is shown to one decimal: 2.44 becomes 2.4.
    EXPECT_EQ(card.trailing.text, "Load 2.4");
    // User and System get one decimal (12.34 → 12.3, 5.06 → 5.1). P / E are rounded to whole
    // percents: 40.5 rounds away from zero to 41, and 12.4 becomes 12.
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Kullanıcı", "12.3%"}, {"Sistem", "5.1%"}, {"P / E", "41% / 12%"}}));
    scene.performanceCores = 0;
    card = OverviewHeroCardsPresenter::cpu(scene.inputs());
    EXPECT_EQ(card.statLines.size(), 2u);  // no P / E line without performance cores
    // The title colour is the palette accent whatever the load.
    EXPECT_EQ(card.titleColor, scene.accent());
}

TEST(OverviewHeroCards, SparklinesUseTheGivenWindowAndSkipMissingTemperatures) {
    HeroScene scene;
    for (int i = 0; i < 4; ++i) {
        TelemetryHistoryPoint point;
        point.cpuPercent = 10 * i;
        point.memoryPercent = 50;
        point.gpuPercent = 5;
        // Index 1 has no temperature, so the thermal sparkline gets three points rather than four.
        if (i != 1) point.cpuTempCelsius = 40 + i;
        if (i >= 2) point.systemWatts = 20 * (i - 1);  // 20, 40
        scene.history.push_back(point);
    }
    // The CPU sparkline takes the history as given, oldest first: 10 × i for i = 0…3.
    EXPECT_EQ(OverviewHeroCardsPresenter::cpu(scene.inputs()).sparkline->values, (std::vector<double>{0, 10, 20, 30}));
    const auto thermal = OverviewHeroCardsPresenter::thermal(scene.inputs()).sparkline;
    // The values are 40, 42 and 43: the point missing at i = 1 is dropped, not filled with 0. The
    // scale stays fixed at 25…105 °C whatever the data.
    EXPECT_EQ(thermal->values, (std::vector<double>{40, 42, 43}));
    EXPECT_EQ(thermal->minValue, 25);
    EXPECT_EQ(thermal->maxValue, 105);
    const auto power = OverviewHeroCardsPresenter::powerBattery(scene.inputs()).sparkline;
    EXPECT_EQ(power->values, (std::vector<double>{20, 40}));
    // The scale top comes from powerScaleTop: the largest value, 40, × 1.15 = 46.
    EXPECT_DOUBLE_EQ(power->maxValue, 46);
    scene.history.clear();
    EXPECT_TRUE(OverviewHeroCardsPresenter::gpu(scene.inputs()).sparkline->values.empty());  // the row stays, empty
}

TEST(OverviewHeroCards, PowerScaleTop) {
    const struct {
        std::vector<double> values;
        double top;
    } cases[] = {{{}, 30}, {{12, 20}, 30}, {{40, 8}, 46}, {{100}, 115}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(OverviewHeroCardsPresenter::powerScaleTop(c.values), c.top);
}

TEST(OverviewHeroCards, MemoryCard) {
    HeroScene scene;
    auto& memory = scene.snapshot.memory;
    memory.totalBytes = 16'000'000'000;
    memory.usedBytes = 10'480'000'000;
    memory.compressedBytes = 641'700'000;
    memory.swapUsedBytes = 0;
    memory.pressureLevel = MemoryPressureLevel::warning;
    // Used over total: 10.48e9 / 16e9 = 0.655, shown as "66%".
    auto card = OverviewHeroCardsPresenter::memory(scene.inputs());
    // The warning pressure level drives the badge, its text and the title colour together.
    EXPECT_EQ(card.trailing.kind, OverviewHeroCardsPresenter::Trailing::Kind::badge);
    EXPECT_EQ(card.trailing.text, "Warning");
    EXPECT_EQ(card.titleColor, VexoGlassTokens::warning());
    EXPECT_EQ(card.gauge->valueText, "66%");
    // Sizes are decimal: GB with two decimals, MB with one (641.7), and zero reads "0 B".
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Used", "10.48 GB"}, {"Compressed", "641.7 MB"}, {"Swap", "0 B"}}));
    scene.language = VexoLanguage::tr;
    // The badge text depends on the language: the same warning level reads "Yüksek" in Turkish.
    EXPECT_EQ(OverviewHeroCardsPresenter::memory(scene.inputs()).trailing.text, "Yüksek");

    memory.totalBytes = 0;  // 0 %: the gauge draws its smallest arc
    memory.pressureLevel = MemoryPressureLevel::critical;
    // A zero total does not divide: the gauge shows 0% and progress 0, yet critical pressure still
    // turns it danger.
    card = OverviewHeroCardsPresenter::memory(scene.inputs());
    EXPECT_EQ(card.gauge->valueText, "0%");
    EXPECT_EQ(card.gauge->progress, 0);
    EXPECT_EQ(card.trailing.text, "Kritik");
    EXPECT_EQ(card.gauge->color, VexoGlassTokens::danger());
}

TEST(OverviewHeroCards, VirtualRAMLineOnlyWithVexoMemra) {
    HeroScene scene;
    scene.virtualMemory.swapUsedBytes = 2'000'000'000;
    scene.virtualMemory.swapTotalBytes = 1'000'000'000;  // less than used: the used figure counts
    scene.virtualMemory.diskPoolVirtualBytes = 8'000'000'000;
    scene.virtualMemory.diskPoolActualDiskBytes = 500'000'000;
    // With memraInstalled false, the card keeps exactly three lines even though virtual-memory
    // figures are present.
    EXPECT_EQ(OverviewHeroCardsPresenter::memory(scene.inputs()).statLines.size(), 3u);

    scene.memraInstalled = true;
    // With memraInstalled true, the virtual RAM line is appended last.
    auto line = OverviewHeroCardsPresenter::memory(scene.inputs()).statLines.back();
    EXPECT_TRUE(line.isVirtualRAM);
    EXPECT_EQ(line.label, "Virtual RAM");
    // Used = swap used 2e9 + disk pool actual 0.5e9 = 2.5e9. Total = swap used 2e9 (larger than
    // the swap total) + disk pool virtual 8e9 = 10e9.
    EXPECT_EQ(line.value, "2.50 GB / 10.00 GB");
    EXPECT_EQ(line.valueColor, VexoGlassTokens::accentViolet());

    scene.virtualMemory = VexoVirtualMemorySummary{};
    scene.language = VexoLanguage::tr;
    line = OverviewHeroCardsPresenter::memory(scene.inputs()).statLines.back();
    EXPECT_EQ(line.label, "Sanal RAM");
    // An all-zero summary gives the idle text: "Boşta" in Turkish and "Standby" in English.
    EXPECT_EQ(line.value, "Boşta");
    scene.language = VexoLanguage::en;
    EXPECT_EQ(OverviewHeroCardsPresenter::virtualRAMText(scene.virtualMemory, scene.language), "Standby");

    // Totals near the 64-bit limit are held there, not wrapped.
    scene.virtualMemory.swapTotalBytes = std::numeric_limits<std::int64_t>::max();
    scene.virtualMemory.ramDiskTotalBytes = std::numeric_limits<std::int64_t>::max();
    // Two int64 maxima sum to the int64 maximum, shown in decimal terabytes: 9223372036854775807 /
    // 1e12 ≈ 9223372.04.
    EXPECT_EQ(OverviewHeroCardsPresenter::virtualRAMText(scene.virtualMemory, scene.language),
              "9223372.04 TB / 9223372.04 TB");
}

TEST(OverviewHeroCards, ThermalGaugeProgressAndTexts) {
    const struct {
        std::optional<double> celsius;
        double progress;
    } progress[] = {{std::nullopt, 0.125}, {25, 0.05}, {20, 0.05}, {29, 0.05}, {65, 0.5}, {105, 1}, {130, 1}};
    for (const auto& c : progress) {
        EXPECT_DOUBLE_EQ(OverviewHeroCardsPresenter::thermalProgress(c.celsius), c.progress) << c.celsius.value_or(-1);
    }

    HeroScene scene;
    auto& thermal = scene.snapshot.thermal;
    auto card = OverviewHeroCardsPresenter::thermal(scene.inputs());  // no temperature, no fan
    EXPECT_EQ(card.gauge->valueText, "--");
    EXPECT_EQ(card.gauge->progress, 0.125);
    // With no reading, the gauge and title take the secondary text colour rather than a
    // temperature colour.
    EXPECT_EQ(card.gauge->color, VexoGlassTokens::textSecondary());
    EXPECT_EQ(card.titleColor, VexoGlassTokens::textSecondary());
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Peak", "--"}, {"GPU / SSD", "-- / --"}, {"Fan", "Passive"}}));
    // The default system state gives "Nominal" in the success colour.
    EXPECT_EQ(card.trailing.text, "Nominal");
    EXPECT_EQ(card.trailing.color, VexoGlassTokens::success());

    thermal.cpuAverageCelsius = 50;
    thermal.cpuPeakCelsius = 71.44;
    thermal.gpuAverageCelsius = 48.4;
    thermal.ssdCelsius = 38.5;
    thermal.fans = {FanReading{}};
    thermal.fans[0].currentRPM = 0;
    thermal.systemState = SystemThermalState::fair;
    scene.config.temperatureUnit = TemperatureUnit::fahrenheit;
    scene.language = VexoLanguage::tr;
    card = OverviewHeroCardsPresenter::thermal(scene.inputs());
    // The gauge converts to Fahrenheit with no unit letter and no decimals: 50 × 9/5 + 32 = 122.
    EXPECT_EQ(card.gauge->valueText, "122°");
    EXPECT_EQ(card.gauge->color, KesraColorSemantics::forTemperature(50));  // the colour of 50 °C
    // Progress stays on the Celsius scale: (50 − 25) / 80 = 0.3125.
    EXPECT_DOUBLE_EQ(card.gauge->progress, 25.0 / 80);
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Tepe", "160.6°F"}, {"GPU / SSD", "119° / 101°"}, {"Fan", "0 RPM"}}));
    // The fair state reads "Ilık" in Turkish.
    EXPECT_EQ(card.trailing.text, "Ilık");
    // A fan at 0 RPM is still shown as "0 RPM"; only an empty fan list gives the passive text.
    thermal.fans.clear();
    EXPECT_EQ(OverviewHeroCardsPresenter::thermal(scene.inputs()).statLines.back().value, "Pasif");
}

TEST(OverviewHeroCards, GPUCard) {
    HeroScene scene;
    auto& gpu = scene.snapshot.gpu;
    gpu.modelName = "AMD Radeon RX 7800 XT";
    gpu.deviceUtilizationPercent = 26.5;
    gpu.rendererUtilizationPercent = 12.49;
    gpu.tilerUtilizationPercent = 130;  // as reported, not clamped
    gpu.inUseMemoryBytes = 3'400'000'000;
    const auto card = OverviewHeroCardsPresenter::gpu(scene.inputs());
    // The model name is used as the trailing text as reported.
    EXPECT_EQ(card.trailing.text, "AMD Radeon RX 7800 XT");
    // 26.5 rounds away from zero to 27%, while progress keeps the exact fraction 0.265.
    EXPECT_EQ(card.gauge->valueText, "27%");
    EXPECT_DOUBLE_EQ(card.gauge->progress, 0.265);
    EXPECT_EQ(card.gauge->color, QColor::fromRgb(56, 232, 255));
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Renderer", "12%"}, {"Tiler", "130%"}, {"VRAM / Mem", "3.40 GB"}}));
}

TEST(OverviewHeroCards, BatteryForm) {
    HeroScene scene;
    auto& battery = scene.snapshot.battery;
    battery.hasBattery = true;
    battery.healthPercent = 96.54;
    battery.cycleCount = 312;
    const struct {
        bool charging;
        bool plugged;
        std::int64_t percent;
        const char* label;
        QColor color;
    } cases[] = {{true, true, 21, "CHG", VexoGlassTokens::success()},
                 {false, true, 100, "AC", VexoGlassTokens::success()},
                 {false, false, 20, "BAT", VexoGlassTokens::danger()},
                 {false, false, 21, "BAT", VexoGlassTokens::success()}};
    for (const auto& c : cases) {
        battery.isCharging = c.charging;
        battery.isPluggedIn = c.plugged;
        battery.chargePercent = c.percent;
        const auto card = OverviewHeroCardsPresenter::powerBattery(scene.inputs());
        EXPECT_EQ(card.gauge->labelText, c.label) << c.percent;
        EXPECT_EQ(card.gauge->color, c.color) << c.percent;
        // The gauge text is the integer charge followed by a percent sign.
        EXPECT_EQ(card.gauge->valueText, std::to_string(c.percent) + "%");
    }
    battery.isPluggedIn = true;
    auto card = OverviewHeroCardsPresenter::powerBattery(scene.inputs());
    // Health has one decimal plus the cycle count (96.54 → 96.5%). Plugged in, the adapter reads
    // AC. SoC shows "--" without a reading.
    EXPECT_EQ(lines(card), (std::vector<std::pair<std::string, std::string>>{
                               {"Health", "96.5% (312 cyc)"}, {"Adapter", "AC"}, {"SoC W", "--"}}));
    EXPECT_EQ(card.trailing.kind, OverviewHeroCardsPresenter::Trailing::Kind::none);  // no headline power
    battery.isPluggedIn = false;
    scene.language = VexoLanguage::tr;
    // Unplugged, the adapter value stays "Battery" even in Turkish; only the label is translated.
    EXPECT_EQ(OverviewHeroCardsPresenter::powerBattery(scene.inputs()).statLines[1],
              (OverviewHeroCardsPresenter::StatLine{"Adaptör", "Battery", VexoGlassTokens::textPrimary()}));
    battery.adapterWatts = 96;
    scene.snapshot.power.socPackageWatts = 6.34;
    scene.headlineWatts = 23.44;
    card = OverviewHeroCardsPresenter::powerBattery(scene.inputs());
    // A known adapter wattage replaces AC, printed as a whole number with no space.
    EXPECT_EQ(card.statLines[1].value, "96W");
    // SoC and headline watts use one decimal and a space: 6.34 → 6.3 W and 23.44 → 23.4 W. A
    // headline value fills the trailing text.
    EXPECT_EQ(card.statLines[2].value, "6.3 W");
    EXPECT_EQ(card.trailing.text, "23.4 W");
    EXPECT_EQ(card.title, "Güç & Batarya");
}

TEST(OverviewHeroCards, PowerForm) {
    HeroScene scene;
    const struct {
        std::optional<double> watts;
        double progress;
        const char* value;
    } cases[] = {{std::nullopt, 0.125, "0W"}, {60, 0.5, "60W"}, {23.5, 23.5 / 120, "24W"}, {120, 1, "120W"}, {300, 1, "300W"}};
    for (const auto& c : cases) {
        scene.headlineWatts = c.watts;
        const auto card = OverviewHeroCardsPresenter::powerBattery(scene.inputs());
        EXPECT_DOUBLE_EQ(card.gauge->progress, c.progress) << c.value;
        EXPECT_EQ(card.gauge->valueText, c.value);
        EXPECT_EQ(card.gauge->labelText, "PWR");
        EXPECT_EQ(card.gauge->color, VexoGlassTokens::warning());
    }
    scene.headlineWatts.reset();
    EXPECT_EQ(lines(OverviewHeroCardsPresenter::powerBattery(scene.inputs())),
              (std::vector<std::pair<std::string, std::string>>{{"System", "--"}, {"DC-In", "--"}, {"SoC", "--"}}));
    scene.snapshot.power.systemTotalWatts = 57.54;
    // The system total gets one decimal: 57.54 → 57.5 W.
    EXPECT_EQ(OverviewHeroCardsPresenter::powerBattery(scene.inputs()).statLines[0].value, "57.5 W");
}

TEST(OverviewHeroCards, NetworkAndDiskCard) {
    HeroScene scene;
    scene.snapshot.network.activeInterface = "wlan0";
    scene.snapshot.network.downloadBytesPerSec = 3'200'000;
    scene.snapshot.network.uploadBytesPerSec = -5;  // reads as zero
    scene.snapshot.disk.readBytesPerSec = std::numeric_limits<double>::quiet_NaN();
    scene.snapshot.disk.writeBytesPerSec = 640;
    auto card = OverviewHeroCardsPresenter::networkDisk(scene.inputs());
    // This card has neither gauge nor sparkline; it shows rate lines and an optional volume block.
    EXPECT_FALSE(card.gauge);
    EXPECT_FALSE(card.sparkline);
    EXPECT_FALSE(card.volume);  // no volume: no block
    EXPECT_EQ(card.trailing.text, "wlan0");
    EXPECT_EQ(card.titleColor, QColor::fromRgb(92, 196, 255));
    std::vector<std::pair<std::string, std::string>> rates;
    for (const auto& line : card.rateLines) rates.emplace_back(line.label, line.value);
    // Rates are decimal: 3.2e6 → 3.2 MB/s. Negative and NaN rates both print as 0 B/s.
    EXPECT_EQ(rates, (std::vector<std::pair<std::string, std::string>>{
                         {"Net Down", "3.2 MB/s"}, {"Net Up", "0 B/s"}, {"Disk Read", "0 B/s"}, {"Disk Write", "640 B/s"}}));
    EXPECT_EQ(card.rateLines[3].valueColor, QColor::fromRgb(244, 114, 208));

    VolumeUsageEntry data;
    data.name = "Data";
    data.mountPath = "/data";
    data.totalBytes = 1000;
    data.availableBytes = 900;
    VolumeUsageEntry root;
    root.name = "Debian";
    root.mountPath = "/";
    root.totalBytes = 500'000'000'000;
    root.availableBytes = 245'300'000'000;
    // The root volume is listed second, so it is chosen by mount path, not by position.
    scene.snapshot.disk.volumes = {data, root};
    scene.language = VexoLanguage::tr;
    card = OverviewHeroCardsPresenter::networkDisk(scene.inputs());
    ASSERT_TRUE(card.volume);
    EXPECT_EQ(card.volume->name, "Debian");  // the volume at "/" wins
    // Free space is in decimal GB with two decimals and the Turkish suffix.
    EXPECT_EQ(card.volume->freeText, "245.30 GB boş");
    // Progress is the used fraction: (500e9 − 245.3e9) / 500e9 = 0.5094.
    EXPECT_DOUBLE_EQ(card.volume->progress, 0.5094);
    EXPECT_EQ(card.title, "Ağ & Disk I/O");
}

TEST(OverviewHeroCards, TheSixInGridOrder) {
    HeroScene scene;
    const auto cards = OverviewHeroCardsPresenter::all(scene.inputs());
    std::vector<std::string> symbols;
    // all() yields one card per builder; the symbol names identify each card and fix the grid
    // order.
    for (const auto& card : cards) symbols.push_back(card.symbolName);
    EXPECT_EQ(symbols, (std::vector<std::string>{"cpu", "memorychip", "thermometer.high", "sparkles.rectangle.stack",
                                                 "bolt.fill", "arrow.up.arrow.down"}));
}

}  // namespace
}  // namespace vexo
