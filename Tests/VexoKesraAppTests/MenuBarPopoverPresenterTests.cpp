// The popover's presenters: header, hero gauges, which cards show, the virtual-memory strip, the
// sparklines, the vitals, the top processes, the quick HUD controls and the footer.
#include <gtest/gtest.h>

#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverUsageBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStripPresenter.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsPresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {
namespace {

// The cyan and violet the presenters are expected to use for GPU, efficiency cores, pools and
// disk-rate figures.
const QColor cyan(56, 232, 255);
const QColor violet(169, 139, 255);

// Each call returns a fresh default configuration, so changes a test makes to its copy stay local.
KesraAppConfiguration config() { return KesraAppConfiguration::makeDefault(); }
// The accent comes from the default HUD palette, and presenters fall back to it below their
// warning thresholds.
QColor accent() { return VexoProductPaletteColors::accentColor(config().hud.palette); }

SystemKesraSnapshot snapshot() {
    // A placeholder snapshot with a health score of 90, which falls in the success band.
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder();
    s.healthReport.score = 90;
    return s;
}

// MARK: Header

TEST(PopoverHeaderPresenter, HealthPillColoursAtTheirThresholds) {
    // Scores from 80 up are success, 60 to 79 a warning and below 60 a danger; each pair tests one
    // side of a boundary.
    const std::vector<std::pair<std::int64_t, QColor>> cases{
        {100, VexoGlassTokens::success()}, {80, VexoGlassTokens::success()}, {79, VexoGlassTokens::warning()},
        {60, VexoGlassTokens::warning()},  {59, VexoGlassTokens::danger()},  {5, VexoGlassTokens::danger()}};
    for (const auto& [score, colour] : cases) {
        auto s = snapshot();
        s.healthReport.score = score;
        const auto model = PopoverHeaderPresenter::present(s, config(), {}, false, VexoLanguage::en);
        EXPECT_EQ(model.scoreText, std::to_string(score));
        EXPECT_EQ(model.scoreColor, colour) << score;
    }
}

TEST(PopoverHeaderPresenter, ClockSubtitleChipAndPause) {
    HardwareProfile profile{.chipName = "Apple M2", .totalCores = 8, .performanceCores = 4, .efficiencyCores = 4};
    auto s = snapshot();
    auto model = PopoverHeaderPresenter::present(s, config(), profile, false, VexoLanguage::en);
    // With no P-core clock in the snapshot the clock text is left empty, not shown as zero.
    EXPECT_FALSE(model.clockText);  // no P-core clock, no text
    EXPECT_EQ(model.subtitle, "Apple M2 • 8 Core (4P + 4E)");
    EXPECT_EQ(model.hudChipTitle, "HUD ON");
    EXPECT_EQ(model.hudChipSymbol, "rectangle.inset.topright.filled");
    EXPECT_TRUE(model.hudChipIsActive);
    EXPECT_EQ(model.pauseSymbol, "pause.fill");
    EXPECT_EQ(model.pauseToolTip, "Pause");

    // 3490 MHz turns into "3.49 GHz", with the value in MHz divided by 1000 and shown to two
    // places.
    s.silicon.pCoreMHz = 3490;
    s.silicon.eCoreMHz = 2000;
    auto off = config();
    off.hud.isEnabled = false;
    // The HUD off, paused and Turkish: the chip goes inactive and the pause button offers to
    // resume, all in Turkish.
    model = PopoverHeaderPresenter::present(s, off, profile, true, VexoLanguage::tr);
    EXPECT_EQ(model.clockText, "3.49 GHz");
    EXPECT_EQ(model.accent, accent());
    EXPECT_EQ(model.hudChipTitle, "HUD KAPALI");
    EXPECT_EQ(model.hudChipSymbol, "rectangle.dashed");
    EXPECT_FALSE(model.hudChipIsActive);
    EXPECT_EQ(model.pauseSymbol, "play.fill");
    EXPECT_EQ(model.pauseToolTip, "Devam Et");
    // The HUD-on chip title in Turkish, checked with an unchanged config.
    EXPECT_EQ(PopoverHeaderPresenter::present(s, config(), profile, false, VexoLanguage::tr).hudChipTitle, "HUD AÇIK");
}

// MARK: Hero gauges

TEST(PopoverHeroGaugesPresenter, CPUColoursAndTheRingsOfEachGauge) {
    struct Case {
        double user;
        double system;
        double nice;
        QColor colour;
        std::string text;
        double progress;
    };
    // CPU load is user + system + nice. Colour goes by the raw sum: below 70 the accent, from 70 a
    // warning, from 88 a danger. The text is rounded, so 69.9 reads "70%" yet keeps the accent,
    // and 87.99 reads "88%" as only a warning.
    const std::vector<Case> cases{
        {69.9, 0, 0, accent(), "70%", 0.699},
        {70, 0, 0, VexoGlassTokens::warning(), "70%", 0.70},
        {87.99, 0, 0, VexoGlassTokens::warning(), "88%", 0.8799},
        {88, 0, 0, VexoGlassTokens::danger(), "88%", 0.88},
        {80, 30, 5, VexoGlassTokens::danger(), "100%", 1.0},
        {42.5, 0, 0, accent(), "43%", 0.425},
    };
    for (const auto& c : cases) {
        auto s = snapshot();
        s.cpu.userPercent = c.user;
        s.cpu.systemPercent = c.system;
        s.cpu.nicePercent = c.nice;
        // Index 0 of the hero gauges is the CPU gauge; later tests read memory at 1, temperature
        // at 2 and GPU at 3.
        const auto cpu = PopoverHeroGaugesPresenter::present(s, config())[0];
        EXPECT_EQ(cpu.label, "CPU");
        EXPECT_EQ(cpu.color, c.colour) << c.user;
        EXPECT_EQ(cpu.valueText, c.text) << c.user;
        EXPECT_NEAR(cpu.progress, c.progress, 1e-9) << c.user;
    }
}

TEST(PopoverHeroGaugesPresenter, MemoryTemperatureAndGPU) {
    auto s = snapshot();
    s.memory.totalBytes = 16'000'000'000;
    s.memory.usedBytes = 12'000'000'000;
    s.memory.pressureLevel = MemoryPressureLevel::warning;
    s.gpu.deviceUtilizationPercent = 104;
    auto gauges = PopoverHeroGaugesPresenter::present(s, config());
    // 12e9 of 16e9 bytes is 75%, and with warning pressure the memory gauge is a warning.
    EXPECT_EQ(gauges[1].valueText, "75%");
    EXPECT_EQ(gauges[1].color, VexoGlassTokens::warning());
    EXPECT_EQ(gauges[2].label, "TEMP");
    // No temperature reading gives "--", a progress of 0.125 and the secondary text colour.
    EXPECT_EQ(gauges[2].valueText, "--");
    EXPECT_DOUBLE_EQ(gauges[2].progress, 0.125);
    EXPECT_EQ(gauges[2].color, VexoGlassTokens::textSecondary());
    EXPECT_EQ(gauges[3].valueText, "104%");
    EXPECT_DOUBLE_EQ(gauges[3].progress, 1.04);  // not clamped; the ring clamps what it draws
    EXPECT_EQ(gauges[3].color, cyan);

    // Progress is (celsius − 25) / 80, kept between 0.05 and 1: 65 gives 40/80 = 0.5, 105 gives 1,
    // and 20 or 25 sit at the 0.05 floor.
    const std::vector<std::tuple<double, double, std::string>> temperatures{
        {20, 0.05, "20°"}, {25, 0.05, "25°"}, {65, 0.5, "65°"}, {105, 1, "105°"}, {120, 1, "120°"}};
    for (const auto& [celsius, progress, text] : temperatures) {
        s.thermal.cpuAverageCelsius = celsius;
        gauges = PopoverHeroGaugesPresenter::present(s, config());
        EXPECT_DOUBLE_EQ(gauges[2].progress, progress) << celsius;
        EXPECT_EQ(gauges[2].valueText, text) << celsius;
    }
    // Fahrenheit converts the text; ring and colour stay in Celsius.
    auto fahrenheit = config();
    fahrenheit.temperatureUnit = TemperatureUnit::fahrenheit;
    s.thermal.cpuAverageCelsius = 90;
    gauges = PopoverHeroGaugesPresenter::present(s, fahrenheit);
    // 90°C is 90 × 9/5 + 32 = 194°F, while the ring keeps (90 − 25)/80 = 65/80 and the danger
    // colour from the Celsius value.
    EXPECT_EQ(gauges[2].valueText, "194°");
    EXPECT_DOUBLE_EQ(gauges[2].progress, 65.0 / 80);
    EXPECT_EQ(gauges[2].color, VexoGlassTokens::danger());
}

// MARK: Which cards show

TEST(MenuBarKesraPopoverPresenter, StripBannerOrNothingAndTheOffloadBanner) {
    using SecondCard = MenuBarKesraPopoverPresenter::SecondCard;
    VexoHaltLiveStatus hung;
    hung.problematicCount = 3;
    VexoHaltLiveStatus calm;
    // With memra installed the strip is the second card even when apps hang.
    EXPECT_EQ(MenuBarKesraPopoverPresenter::present(true, hung, std::nullopt, VexoLanguage::en).secondCard,
              SecondCard::virtualMemoryStrip);
    EXPECT_EQ(MenuBarKesraPopoverPresenter::present(false, calm, std::nullopt, VexoLanguage::en).secondCard,
              SecondCard::none);
    // A calm halt status and no halt status at all both give no second card.
    EXPECT_EQ(MenuBarKesraPopoverPresenter::present(false, std::nullopt, std::nullopt, VexoLanguage::en).secondCard,
              SecondCard::none);
    // Without memra, a hung count gives the banner, with the count in its text in either language.
    auto banner = MenuBarKesraPopoverPresenter::present(false, hung, std::nullopt, VexoLanguage::en);
    EXPECT_EQ(banner.secondCard, SecondCard::hungAppsBanner);
    EXPECT_EQ(banner.hungAppsText, "VexoHalt: 3 Hung");
    EXPECT_EQ(banner.openVexoHaltTitle, "Open VexoHalt");
    banner = MenuBarKesraPopoverPresenter::present(false, hung, std::nullopt, VexoLanguage::tr);
    EXPECT_EQ(banner.hungAppsText, "VexoHalt: 3 Donmuş");
    EXPECT_EQ(banner.openVexoHaltTitle, "VexoHalt'i Aç");

    VexoMemraLiveStatus memra;
    // The popover model carries offload progress only when the memra status has some, whatever its
    // contents.
    EXPECT_FALSE(MenuBarKesraPopoverPresenter::present(true, std::nullopt, memra, VexoLanguage::en).offloadProgress);
    memra.offloadProgress = VexoMemraOffloadLiveProgress{};
    EXPECT_TRUE(MenuBarKesraPopoverPresenter::present(true, std::nullopt, memra, VexoLanguage::en).offloadProgress);
}

// MARK: Virtual-memory strip

TEST(PopoverVirtualMemoryStripPresenter, TintStateAndBar) {
    VexoVirtualMemorySummary s;
    s.physicalTotalBytes = 16'000'000'000;
    s.swapUsedBytes = 1;
    // A single byte of swap is enough to make the strip ACTIVE and cyan.
    auto model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en);
    EXPECT_EQ(model.stateText, "ACTIVE");
    EXPECT_EQ(model.tint, cyan);
    EXPECT_DOUBLE_EQ(model.minimumFill, 4);  // one byte in use still shows
    // Capacity is the larger of swap total and swap used, so 1 B used of 0 B total is 1 B of 1 B
    // and fills all 300 pixels.
    EXPECT_DOUBLE_EQ(PopoverUsageBar::fillWidth(300, model.fillFraction, model.minimumFill), 300);  // 1 B of 1 B

    s.swapUsedBytes = 0;
    // Nothing in use means READY with no total text, and the minimum fill does not apply, so the
    // bar is empty.
    model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::tr);
    EXPECT_EQ(model.stateText, "HAZIR");
    EXPECT_EQ(model.usageText, "0 B kullanılıyor (Boşta)");
    EXPECT_FALSE(model.totalText);
    EXPECT_DOUBLE_EQ(PopoverUsageBar::fillWidth(300, model.fillFraction, model.minimumFill), 0);
    model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en);
    EXPECT_EQ(model.usageText, "0 B used (Standby)");
    EXPECT_EQ(model.stateText, "READY");

    // A pool's actual bytes with no virtual size: the fill still shows its minimum.
    s.activeDiskPoolCount = 1;
    s.diskPoolActualDiskBytes = 10;
    model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en);
    EXPECT_EQ(model.tint, violet);
    EXPECT_DOUBLE_EQ(PopoverUsageBar::fillWidth(300, model.fillFraction, model.minimumFill), 4);

    // Critical pressure wins over the pools.
    s.pressureLevel = "critical";
    // Critical pressure turns the tint to danger even with an active pool.
    EXPECT_EQ(PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en).tint,
              VexoGlassTokens::danger());
}

TEST(PopoverVirtualMemoryStripPresenter, FiguresAndTheBottomLine) {
    VexoVirtualMemorySummary s;
    s.physicalTotalBytes = 16'000'000'000;
    s.swapTotalBytes = 2'000'000'000;
    // Swap used above its total: capacity becomes the 3e9 used, so usage reads 100%.
    s.swapUsedBytes = 3'000'000'000;  // more used than the total: the used figure is the capacity
    auto model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en);
    EXPECT_EQ(PopoverVirtualMemoryStripPresenter::capacityBytes(s), 3'000'000'000);
    EXPECT_EQ(model.usageText, "3.00 GB / 3.00 GB (100%)");
    // The total adds physical memory to capacity: 16 + 3 = 19 GB.
    EXPECT_EQ(model.totalText, "Total 19.00 GB");
    // The swap text shows the raw used and total figures, not the capacity.
    EXPECT_EQ(model.swapText, "Swap 3.00 GB/2.00 GB");
    EXPECT_FALSE(model.diskText);
    EXPECT_FALSE(model.frozenText);
    EXPECT_LE(PopoverUsageBar::fillWidth(300, model.fillFraction, model.minimumFill), 300);

    s.activeDiskPoolCount = 1;
    s.diskPoolVirtualBytes = 32'000'000'000;
    s.diskPoolActualDiskBytes = 8'000'000'000;
    model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::tr);
    // A pool shows its actual and virtual bytes, and the Turkish total adds the pool's virtual
    // size: 16 + 3 + 32 = 51 GB.
    EXPECT_EQ(model.diskText, "• Pool 8.00 GB/32.00 GB");
    EXPECT_EQ(model.diskColor, violet);
    EXPECT_EQ(model.totalText, "Efektif 51.00 GB");
    // The sparse disk wins over the pool; an empty name list reads "vDisk".
    s.mountedSparseDiskCount = 1;
    s.sparseDiskVirtualBytes = 64'000'000'000;
    s.sparseDiskActualBytes = 1'500'000'000;
    model = PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en);
    // With a sparse disk mounted its figures replace the pool's, under the name "vDisk" when no
    // name is listed.
    EXPECT_EQ(model.diskText, "• vDisk 1.50 GB/64.00 GB");
    EXPECT_EQ(model.diskColor, QColor(71, 230, 193));
    // With a name listed, that name is used instead.
    s.sparseDiskNames = {"Scratch"};
    EXPECT_EQ(PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en).diskText,
              "• Scratch 1.50 GB/64.00 GB");

    for (const auto& [count, text] : std::vector<std::pair<std::int64_t, std::optional<std::string>>>{
             {0, std::nullopt}, {1, "❄︎ 1"}}) {
        s.frozenAppCount = count;
        EXPECT_EQ(PopoverVirtualMemoryStripPresenter::present(s, std::nullopt, true, VexoLanguage::en).frozenText, text);
    }
    VexoHaltLiveStatus halt;
    // A halt status with no problem count gives no chip, and a count gives it in the chosen
    // language.
    EXPECT_FALSE(PopoverVirtualMemoryStripPresenter::present(s, halt, true, VexoLanguage::en).hungChipText);
    halt.problematicCount = 2;
    EXPECT_EQ(PopoverVirtualMemoryStripPresenter::present(s, halt, true, VexoLanguage::en).hungChipText, "2 Hung");
    EXPECT_EQ(PopoverVirtualMemoryStripPresenter::present(s, halt, true, VexoLanguage::tr).hungChipText, "2 Donmuş");
}

// MARK: Sparklines and cores

std::vector<TelemetryHistoryPoint> history(int count, int temperatureEvery) {
    // cpuPercent counts from 1, and from index 0 every temperatureEvery-th point gets a
    // temperature of 40 plus its index, while zero or less gives none.
    std::vector<TelemetryHistoryPoint> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points[static_cast<std::size_t>(i)].cpuPercent = i + 1;
        if (temperatureEvery > 0 && i % temperatureEvery == 0) points[static_cast<std::size_t>(i)].cpuTempCelsius = 40 + i;
    }
    return points;
}

TEST(PopoverSparklineCoresPresenter, TheLast60PointsAndTheirTemperatures) {
    // Of 100 points only the last 60 are kept, indices 40 to 99, whose CPU values run from 41 to
    // 100.
    auto model = PopoverSparklineCoresPresenter::present(snapshot(), history(100, 3), config(), {}, VexoLanguage::en);
    ASSERT_EQ(model.cpuValues.size(), 60u);
    EXPECT_EQ(model.cpuValues.front(), 41);
    EXPECT_EQ(model.cpuValues.back(), 100);
    // In indices 40 to 99 the multiples of 3 run from 42 to 99, which is 20 points with a
    // temperature.
    EXPECT_EQ(model.thermalValues.size(), 20u);  // points 41…100 with a temperature every third
    // A history shorter than 60 is kept whole, so one point gives one value.
    EXPECT_EQ(PopoverSparklineCoresPresenter::present(snapshot(), history(1, 1), config(), {}, VexoLanguage::en)
                  .cpuValues.size(),
              1u);
}

TEST(PopoverSparklineCoresPresenter, HeaderTextsAndColours) {
    auto s = snapshot();
    // 12.5 + 0.4 + 24.6 = 37.5 gives "CPU 38%". The split shows only user (12.5, shown 13%) and
    // system (0.4, shown 0%); nice appears only in the total.
    s.cpu.userPercent = 12.5;
    s.cpu.systemPercent = 0.4;
    s.cpu.nicePercent = 24.6;
    auto model = PopoverSparklineCoresPresenter::present(s, {}, config(), {}, VexoLanguage::en);
    EXPECT_EQ(model.cpuTitle, "CPU 38%");
    EXPECT_EQ(model.cpuSplit, "U 13% · S 0%");
    EXPECT_EQ(model.thermalTitle, "Thermal");
    // With no temperature the thermal value is "--" in the secondary colour.
    EXPECT_EQ(model.thermalValue, "--");
    EXPECT_EQ(model.thermalColor, VexoGlassTokens::textSecondary());

    // Thermal colour bands as tested: below 55 success, 55 cyan, 72 warning and 88 danger, each
    // value on or just under a boundary.
    const std::vector<std::pair<double, QColor>> colours{{54.9, VexoGlassTokens::success()},
                                                         {55, cyan},
                                                         {72, VexoGlassTokens::warning()},
                                                         {88, VexoGlassTokens::danger()}};
    for (const auto& [celsius, colour] : colours) {
        s.thermal.cpuAverageCelsius = celsius;
        EXPECT_EQ(PopoverSparklineCoresPresenter::present(s, {}, config(), {}, VexoLanguage::en).thermalColor, colour);
    }
    auto fahrenheit = config();
    fahrenheit.temperatureUnit = TemperatureUnit::fahrenheit;
    s.thermal.cpuAverageCelsius = 50;
    auto points = history(3, 1);
    model = PopoverSparklineCoresPresenter::present(s, points, fahrenheit, {}, VexoLanguage::tr);
    // 50°C shows as 122.0°F, with one decimal and the unit, while the sparkline keeps the Celsius
    // history, so its first point is 40.
    EXPECT_EQ(model.thermalValue, "122.0°F");
    EXPECT_EQ(model.thermalTitle, "Sıcaklık");
    EXPECT_EQ(model.thermalValues.front(), 40);  // plotted in Celsius
}

TEST(PopoverSparklineCoresPresenter, PerCoreBlockAndClusterSummary) {
    auto s = snapshot();
    s.cpu.perCore.clear();
    // With no per-core readings the per-core block is not shown.
    EXPECT_FALSE(PopoverSparklineCoresPresenter::present(s, {}, config(), {}, VexoLanguage::en).showsPerCore);
    s.cpu.perCore.resize(8);
    s.cpu.performanceAveragePercent = 45.3;
    s.cpu.efficiencyAveragePercent = 12.0;
    HardwareProfile none;
    auto model = PopoverSparklineCoresPresenter::present(s, {}, config(), none, VexoLanguage::tr);
    EXPECT_TRUE(model.showsPerCore);
    EXPECT_EQ(model.perCoreTitle, "Çekirdek Aktivitesi");
    // With an empty hardware profile there is no P/E cluster summary, even with cluster averages
    // present.
    EXPECT_FALSE(model.clusterSummary);
    HardwareProfile m2{.chipName = "Apple M2", .totalCores = 8, .performanceCores = 4, .efficiencyCores = 4};
    model = PopoverSparklineCoresPresenter::present(s, {}, config(), m2, VexoLanguage::en);
    // Given core counts, the cluster averages are rounded: 45.3 gives 45% and 12.0 gives 12%, with
    // efficiency cores in cyan.
    EXPECT_EQ(model.clusterSummary, "P-Core 45% · E-Core 12%");
    EXPECT_EQ(model.efficiencyColor, cyan);
    EXPECT_EQ(model.cores.size(), 8u);
}

// MARK: Vitals

TEST(PopoverVitalsPresenter, MemoryAndCooling) {
    auto s = snapshot();
    s.memory.usedBytes = 10'480'000'000;
    s.memory.totalBytes = 17'180'000'000;
    s.memory.swapUsedBytes = 325'100'000;
    s.memory.pressureLevel = MemoryPressureLevel::warning;
    s.thermal.fans = {FanReading{0, 0, "Left", 1234.5}, FanReading{1, 1, "Right", 1180.2}};
    // The power figure is passed apart from the snapshot; 9.94 W is shown as 9.9 W.
    auto tiles = PopoverVitalsPresenter::present(s, 9.94, config(), VexoLanguage::en);
    EXPECT_EQ(tiles[0].symbol, "memorychip");
    EXPECT_EQ(tiles[0].title, "Memory & Swap");
    EXPECT_EQ(tiles[0].primary, "10.48 GB / 17.18 GB");
    // 325'100'000 bytes shows as 325.1 MB, followed by the pressure level's name, which the
    // Turkish strings render differently.
    EXPECT_EQ(tiles[0].secondary, "Swap 325.1 MB • Warning");
    EXPECT_EQ(tiles[0].tint, VexoGlassTokens::warning());
    // Fan speeds are rounded to whole RPM: 1234.5 gives 1235 and 1180.2 gives 1180.
    EXPECT_EQ(tiles[1].primary, "1235 / 1180 RPM");
    EXPECT_EQ(tiles[1].secondary, "System 9.9 W");
    EXPECT_EQ(tiles[1].tint, VexoGlassTokens::warning());
    tiles = PopoverVitalsPresenter::present(s, 9.94, config(), VexoLanguage::tr);
    EXPECT_EQ(tiles[0].title, "Bellek & Swap");
    EXPECT_EQ(tiles[0].secondary, "Swap 325.1 MB • Yüksek");
    EXPECT_EQ(tiles[1].title, "Soğutma & Güç");

    // Fanless: the power twice; no power either: the SSD's temperature, else "--".
    s.thermal.fans.clear();
    tiles = PopoverVitalsPresenter::present(s, 7.84, config(), VexoLanguage::en);
    // With no fans the power fills both lines of the tile.
    EXPECT_EQ(tiles[1].primary, "7.8 W");
    EXPECT_EQ(tiles[1].secondary, "System 7.8 W");
    auto fahrenheit = config();
    fahrenheit.temperatureUnit = TemperatureUnit::fahrenheit;
    s.thermal.ssdCelsius = 40.6;
    tiles = PopoverVitalsPresenter::present(s, std::nullopt, fahrenheit, VexoLanguage::en);
    // With no power figure either, the primary line is "--" and the secondary falls back to the
    // SSD temperature, 40.6°C = 105.08°F, shown as 105°F.
    EXPECT_EQ(tiles[1].primary, "--");
    EXPECT_EQ(tiles[1].secondary, "SSD 105°F");
    s.thermal.ssdCelsius.reset();
    // With no SSD temperature either, the secondary line is "--" too.
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[1].secondary, "--");
}

TEST(PopoverVitalsPresenter, NetworkBatteryAndDisk) {
    auto s = snapshot();
    s.wifi.isConnected = true;
    s.wifi.rssiDbm = -61;
    s.wifi.txRateMbps = 573.4;
    s.network.downloadBytesPerSec = 3'200'000;
    s.network.uploadBytesPerSec = 755'600;
    s.network.activeInterface = "en0";
    // The Wi-Fi title reads the same in both languages, and the rates are in decimal units:
    // 3'200'000 B/s shows as 3.2 MB/s.
    for (const VexoLanguage language : {VexoLanguage::en, VexoLanguage::tr}) {
        const auto tile = PopoverVitalsPresenter::present(s, std::nullopt, config(), language)[2];
        EXPECT_EQ(tile.title, "Wi-Fi -61dBm • 573M");
        EXPECT_EQ(tile.symbol, "wifi");
        EXPECT_EQ(tile.primary, "↓ 3.2 MB/s");
        EXPECT_EQ(tile.secondary, "↑ 755.6 KB/s");
        EXPECT_EQ(tile.tint, QColor(92, 196, 255));
    }
    s.wifi.isConnected = false;
    // Not connected to Wi-Fi, the tile names the active interface and switches to the up-and-down
    // arrow symbol.
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[2].title, "Network (en0)");
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::tr)[2].title, "Ağ (en0)");
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::tr)[2].symbol,
              "arrow.up.arrow.down");

    s.battery.hasBattery = true;
    s.battery.isCharging = true;
    s.battery.chargePercent = 80;
    s.battery.healthPercent = 91.5;
    s.disk.readBytesPerSec = 24'100'000;
    s.disk.writeBytesPerSec = 29'600'000;
    s.disk.smart.isAvailable = true;
    s.disk.smart.percentageUsed = 3;
    // Health shown for the drive is 100 minus percentageUsed, here 97%, and battery health 91.5 is
    // rounded to 92%.
    auto tile = PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[3];
    EXPECT_EQ(tile.title, "Battery & SSD • SSD 97%");
    EXPECT_EQ(tile.symbol, "battery.75percent");
    // Charging adds the bolt before the charge percentage; the no-charging case follows below.
    EXPECT_EQ(tile.primary, "⚡ 80% (92%)");
    EXPECT_EQ(tile.secondary, "R 24.1 MB/s · W 29.6 MB/s");
    EXPECT_EQ(tile.tint, VexoGlassTokens::success());
    s.battery.isCharging = false;
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::tr)[3].title,
              "Batarya & SSD • SSD 97%");
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[3].primary, "80% (92%)");

    s.battery.hasBattery = false;
    s.disk.smart.percentageUsed = 2;
    // With no battery the tile becomes disk I/O only, with the internal-drive symbol and 100 − 2 =
    // 98%.
    tile = PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::tr)[3];
    EXPECT_EQ(tile.title, "Disk I/O • SSD 98%");
    EXPECT_EQ(tile.symbol, "internaldrive");
    EXPECT_EQ(tile.primary, "R 24.1 MB/s");
    // percentageUsed above 100 does not go negative: it shows as 0%.
    s.disk.smart.percentageUsed = 120;
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[3].title,
              "Disk I/O • SSD 0%");
    s.disk.smart.isAvailable = false;
    // With drive health unavailable the SSD part is dropped from the title.
    EXPECT_EQ(PopoverVitalsPresenter::present(s, std::nullopt, config(), VexoLanguage::en)[3].title, "Disk I/O");
}

// MARK: Top processes

TopProcessEntry process(std::int32_t pid, double cpu) {
    // Every test process uses the same memory (1.93e9), read and write rates (1.5e6 and 0.5e6) and
    // a power figure of 12.6.
    return TopProcessEntry::make(pid, "p" + std::to_string(pid), "", cpu, 1'930'000'000, 1, 1'500'000, 500'000, 12.6);
}

TEST(PopoverTopProcessesPresenter, AtMostFiveRowsOfTheChosenList) {
    auto s = snapshot();
    for (int i = 0; i < 8; ++i) s.topCPUProcesses.push_back(process(100 + i, 10));
    for (int i = 0; i < 3; ++i) s.topMemoryProcesses.push_back(process(200 + i, 10));
    s.topDiskProcesses = {process(300, 1)};
    s.topEnergyProcesses = {process(400, 1)};
    // Modes 0 to 3 pick the CPU, memory, disk and energy lists, in that order.
    const auto present = [&](std::int64_t mode) {
        return PopoverTopProcessesPresenter::present(s, mode, {}, config(), {}, VexoLanguage::en);
    };
    // Eight CPU processes are cut to five rows, while the three memory processes all show.
    EXPECT_EQ(present(0).rows.size(), 5u);
    EXPECT_EQ(present(1).rows.size(), 3u);
    EXPECT_EQ(present(1).rows[0].process.pid, 200);
    EXPECT_EQ(present(1).rows[0].figures.size(), 2u);  // RAM shows the CPU and memory figures
    EXPECT_EQ(present(2).rows[0].process.pid, 300);
    EXPECT_EQ(present(3).rows[0].process.pid, 400);
    // A mode outside 0 to 3, such as 7 or -1, falls back to the CPU list.
    for (const std::int64_t outside : {7, -1}) EXPECT_EQ(present(outside).rows[0].process.pid, 100);
    EXPECT_EQ(present(0).title, "Top Consumers");
    EXPECT_EQ(PopoverTopProcessesPresenter::present(s, 0, {}, config(), {}, VexoLanguage::tr).title,
              "En Çok Kullananlar");
    s.topCPUProcesses.clear();
    // An empty chosen list gives no rows.
    EXPECT_TRUE(present(0).rows.empty());
}

TEST(PopoverTopProcessesPresenter, FiguresAndTheirColours) {
    using Style = PopoverTopProcessesPresenter::FigureStyle;
    auto s = snapshot();
    s.topCPUProcesses = {process(1, 87.99), process(2, 88.0), process(3, 69.9)};
    s.topDiskProcesses = {process(4, 0)};
    s.topEnergyProcesses = {process(5, 0)};
    auto model = PopoverTopProcessesPresenter::present(s, 0, {}, config(), {}, VexoLanguage::en);
    // CPU figures have one decimal but are coloured by the raw value: 87.99 reads "88.0%" as a
    // warning, 88.0 is a danger and 69.9 keeps the accent.
    const std::vector<std::pair<std::string, QColor>> cpu{
        {"88.0%", VexoGlassTokens::warning()}, {"88.0%", VexoGlassTokens::danger()}, {"69.9%", accent()}};
    for (std::size_t i = 0; i < cpu.size(); ++i) {
        EXPECT_EQ(model.rows[i].figures[0], (PopoverTopProcessesPresenter::Figure{cpu[i].first, cpu[i].second, Style::cpu}));
        // CPU and memory rows carry two figures, with memory in the secondary colour: 1.93e9 bytes
        // reads "1.93 GB".
        EXPECT_EQ(model.rows[i].figures[1], (PopoverTopProcessesPresenter::Figure{"1.93 GB", VexoGlassTokens::textSecondary(),
                                                                                Style::memory}));
    }
    model = PopoverTopProcessesPresenter::present(s, 2, {}, config(), {}, VexoLanguage::en);
    // Disk mode shows one violet rate made of read plus write: 1.5e6 + 0.5e6 = 2e6 bytes a second.
    EXPECT_EQ(model.rows[0].figures,
              (std::vector<PopoverTopProcessesPresenter::Figure>{
                  {VexoByteFormatter::formatRate(2'000'000), violet, Style::single}}));
    model = PopoverTopProcessesPresenter::present(s, 3, {}, config(), {}, VexoLanguage::en);
    // Energy mode shows 12.6 rounded to "13 pts" in the warning colour.
    EXPECT_EQ(model.rows[0].figures, (std::vector<PopoverTopProcessesPresenter::Figure>{
                                         {"13 pts", VexoGlassTokens::warning(), Style::single}}));
}

TEST(PopoverTopProcessesPresenter, FrozenAndProtectedRows) {
    auto s = snapshot();
    s.topCPUProcesses = {process(10, 5), process(11, 5), process(1, 5)};
    // Only pids below 2 count as protected here, so pid 1 is the one row without a button.
    const auto isProtected = [](const TopProcessEntry& entry) { return entry.pid < 2; };
    // Pid 10 is passed as paused, so its row offers to resume while the others offer to freeze.
    auto model = PopoverTopProcessesPresenter::present(s, 0, {10}, config(), isProtected, VexoLanguage::en);
    EXPECT_TRUE(model.rows[0].isPaused);
    EXPECT_EQ(model.rows[0].buttonSymbol, "play.fill");
    EXPECT_EQ(model.rows[0].buttonColor, VexoGlassTokens::success());
    EXPECT_EQ(model.rows[0].buttonHelp, "Resume (SIGCONT)");
    EXPECT_FALSE(model.rows[1].isPaused);
    EXPECT_EQ(model.rows[1].buttonSymbol, "pause.fill");
    EXPECT_EQ(model.rows[1].buttonColor, VexoGlassTokens::textSecondary());
    EXPECT_EQ(model.rows[1].buttonHelp, "Freeze Process (SIGSTOP)");
    EXPECT_TRUE(model.rows[1].showsButton);
    EXPECT_FALSE(model.rows[2].showsButton);
    model = PopoverTopProcessesPresenter::present(s, 0, {10}, config(), isProtected, VexoLanguage::tr);
    // The Turkish resume help has no signal name, while the freeze help keeps it.
    EXPECT_EQ(model.rows[0].buttonHelp, "Devam Ettir");
    EXPECT_EQ(model.rows[1].buttonHelp, "Süreci Dondur (SIGSTOP)");
}

// MARK: Quick HUD controls and footer

TEST(PopoverQuickHUDPresenter, AnchorsTogglesAndTexts) {
    auto hud = config().hud;
    hud.anchor = HUDPositionAnchor::topLeft;
    hud.isEnabled = false;
    auto model = PopoverQuickHUDPresenter::present(hud, VexoLanguage::en);
    // With the HUD off no anchor counts as selected, even the one set.
    for (const auto& anchor : model.anchors) EXPECT_FALSE(anchor.isSelected);  // the HUD is off
    hud.isEnabled = true;
    model = PopoverQuickHUDPresenter::present(hud, VexoLanguage::en);
    std::vector<std::string> labels;
    for (const auto& anchor : model.anchors) {
        labels.push_back(anchor.label);
        // With the HUD on, exactly the configured anchor is selected.
        EXPECT_EQ(anchor.isSelected, anchor.anchor == HUDPositionAnchor::topLeft);
    }
    // Six anchors in this fixed order, with free drag last, at index 5.
    EXPECT_EQ(labels, (std::vector<std::string>{"↗ Top-Right", "↖ Top-Left", "↑ Top-Mid", "↘ Bot-Right", "↙ Bot-Left",
                                                "✥ Free Drag"}));
    EXPECT_EQ(model.title, "Desktop HUD Quick Snap");
    EXPECT_EQ(model.toggles[0], (PopoverQuickHUDPresenter::ToggleButton{PopoverQuickHUDPresenter::Toggle::positionLock,
                                                                        "lock.open", false, "Lock HUD Position"}));
    hud.isPositionLocked = true;
    hud.isClickThrough = true;
    hud.autoFadeOnHover = true;
    model = PopoverQuickHUDPresenter::present(hud, VexoLanguage::tr);
    EXPECT_EQ(model.title, "Masaüstü HUD Hızlı Konum");
    EXPECT_EQ(model.anchors[5].label, "✥ Serbest");
    EXPECT_EQ(model.toggles[0].symbol, "lock.fill");
    EXPECT_TRUE(model.toggles[0].isActive);
    EXPECT_EQ(model.toggles[1].symbol, "cursorarrow.slash");
    EXPECT_EQ(model.toggles[1].help, "Tıklama Geçirgenliği (Ctrl+Alt+L)");
    EXPECT_EQ(model.toggles[2].symbol, "eye.slash.fill");
    EXPECT_EQ(model.toggles[2].help, "Üzerine Gelince HUD'ı Saydamlaştır");
    hud.isClickThrough = false;
    // With click-through off the toggle goes back to the plain cursor symbol.
    EXPECT_EQ(PopoverQuickHUDPresenter::present(hud, VexoLanguage::en).toggles[1].symbol, "cursorarrow");
}

TEST(PopoverFooterPresenter, TitlesInBothLanguages) {
    // The footer model is the same in both languages apart from the two titles.
    EXPECT_EQ(PopoverFooterPresenter::present(VexoLanguage::en),
              (PopoverFooterPresenter::Model{"Open VexoKesra Studio", "macwindow", "power", "Quit VexoKesra"}));
    EXPECT_EQ(PopoverFooterPresenter::present(VexoLanguage::tr),
              (PopoverFooterPresenter::Model{"VexoKesra Stüdyo'yu Aç", "macwindow", "power", "VexoKesra'tan Çık"}));
}

}  // namespace
}  // namespace vexo
