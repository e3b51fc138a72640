/*
 * Pins the presenters that turn CPU, GPU, clock, power, Metal-memory and stress-run readings into
 * display models: texts, 0–1 progress fractions and colours. Each test builds its own inputs,
 * usually a `SystemKesraSnapshot::placeholder({})` with only the fields under study set and a
 * default configuration. It then calls one static presenter function and compares the fields of
 * the model it returns. English and Turkish are checked side by side, and German falls back to the
 * English texts. No state is shared between tests, so they can run in any order.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardPresenter.hpp"
#include "VexoKesraAppTests/PresenterColors.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

using Detail = CPUGPUDetailPresenter;
using Clocks = SiliconFrequencyPowerPresenter;
using AI = MetalAIMemoryPresenter;
using Benchmark = ThermalBenchmarkCardPresenter;

// Violet marks the GPU clock tile, the Tiler block and the Metal ceiling tile; pink marks every
// ANE power figure.
const QColor kViolet = QColor::fromRgb(169, 139, 255);
const QColor kPink = QColor::fromRgb(244, 114, 208);

// The entry id is offset by 100 from the index, so the id (index 3 → 103) can be told apart from
// the one-based title the tile shows ("Core 4").
CoreLoadEntry core(std::int64_t index, CoreClusterKind cluster, double user, double system = 0) {
    return {index + 100, index, cluster, user, system};
}

// The HUD palette's accent is expected on performance and unified core groups, the Total CPU
// block, the P-Core clock tile, CPU power and the stress run's peak-clock line.
QColor accentOf(const KesraAppConfiguration& config) { return VexoProductPaletteColors::accentColor(config.hud.palette); }

// MARK: Per-core matrix

TEST(CPUGPUDetailPresenter, TileColourAndTextFollowTheLoad) {
    // The tile takes its colour from the caller while the load is light, whatever cluster the core
    // is in.
    const QColor group = test::kCyan;
    struct Case {
        double user;
        double system;
        const char* text;
        double progress;
        QColor color;
    };
    // The load is user plus system, rounded to a whole percent, and progress is that sum over 100.
    // Warning starts at exactly 70 and danger at exactly 88: 69.9 keeps the group colour and 87.9
    // stays warning. Sums over 100 clamp to "100%" and 1.0. Negative or NaN loads read "0%" with
    // an empty bar. 42.5 rounds up to "43%".
    const Case cases[] = {
        {69.9, 0, "70%", 0.699, group},
        {40, 30, "70%", 0.70, VexoGlassTokens::warning()},
        {87.9, 0, "88%", 0.879, VexoGlassTokens::warning()},
        {60, 28, "88%", 0.88, VexoGlassTokens::danger()},
        {100, 30, "100%", 1.0, VexoGlassTokens::danger()},
        {-5, -10, "0%", 0.0, group},
        {test::kNaN, 3, "0%", 0.0, group},
        {42.5, 0, "43%", 0.425, group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " + " << c.system);
        // Core index 3 of the efficiency cluster; every case expects the same id and title, so
        // only the load fields vary.
        const auto tile = Detail::coreTile(core(3, CoreClusterKind::efficiency, c.user, c.system), group);
        EXPECT_EQ(tile.title, "Core 4");
        EXPECT_EQ(tile.id, 103);
        EXPECT_EQ(tile.percentText, c.text);
        EXPECT_NEAR(tile.progress, c.progress, 1e-9);
        EXPECT_EQ(tile.color, c.color);
    }
}

TEST(CPUGPUDetailPresenter, GroupsByClusterInFixedOrderKeepingSnapshotOrder) {
    const auto config = KesraAppConfiguration::makeDefault();
    const QColor accent = accentOf(config);
    struct Case {
        const char* name;
        std::vector<CoreLoadEntry> cores;
        double pAverage;
        double eAverage;
        VexoLanguage language;
        std::vector<std::string> titles;
        std::vector<QColor> colors;
        std::vector<std::vector<std::string>> tiles;
        std::optional<std::string> averages;
    };
    using K = CoreClusterKind;
    // Performance groups always come before efficiency groups, whatever the snapshot order, and
    // tiles keep snapshot order within a group (E cores 4 and 5 become "Core 5", "Core 6"). Titles
    // carry the group's count. The averages line appears only when split clusters exist and rounds
    // each average (42.5 → 43, 7.49 → 7), with NaN shown as "--". Tile texts and the averages line
    // stay English in Turkish. An empty core list gives no groups and no averages.
    const Case cases[] = {
        {"unified only (the common Linux case)",
         {core(0, K::unified, 10), core(1, K::unified, 20), core(2, K::unified, 30), core(3, K::unified, 40)},
         0,
         0,
         VexoLanguage::en,
         {"CPU Cores (4)"},
         {accent},
         {{"Core 1", "Core 2", "Core 3", "Core 4"}},
         std::nullopt},
        {"efficiency entries first in the snapshot",
         {core(4, K::efficiency, 5), core(0, K::performance, 50), core(5, K::efficiency, 9),
          core(1, K::performance, 35)},
         42.5,
         7.49,
         VexoLanguage::en,
         {"Performance Cores (2)", "Efficiency Cores (2)"},
         {accent, test::kCyan},
         {{"Core 1", "Core 2"}, {"Core 5", "Core 6"}},
         "P-Core Avg: 43%  •  E-Core Avg: 7%"},
        {"Turkish titles, one-form tiles and averages",
         {core(0, K::performance, 50), core(1, K::efficiency, 5)},
         50,
         5,
         VexoLanguage::tr,
         {"Performans Çekirdekleri (1)", "Verimlilik Çekirdekleri (1)"},
         {accent, test::kCyan},
         {{"Core 1"}, {"Core 2"}},
         "P-Core Avg: 50%  •  E-Core Avg: 5%"},
        {"Turkish unified",
         {core(0, K::unified, 1)},
         0,
         0,
         VexoLanguage::tr,
         {"CPU Çekirdekleri (1)"},
         {accent},
         {{"Core 1"}},
         std::nullopt},
        {"averages that are not numbers",
         {core(0, K::performance, 1)},
         test::kNaN,
         test::kNaN,
         VexoLanguage::en,
         {"Performance Cores (1)"},
         {accent},
         {{"Core 1"}},
         "P-Core Avg: --%  •  E-Core Avg: --%"},
        {"no cores at all", {}, 0, 0, VexoLanguage::en, {}, {}, {}, std::nullopt},
    };
    // A fresh snapshot per case, so averages from one case cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPUSnapshot cpu;
        cpu.perCore = c.cores;
        cpu.performanceAveragePercent = c.pAverage;
        cpu.efficiencyAveragePercent = c.eAverage;
        const auto matrix = Detail::matrix(cpu, config, c.language);
        EXPECT_EQ(matrix.averages, c.averages);
        ASSERT_EQ(matrix.groups.size(), c.titles.size());
        for (std::size_t g = 0; g < matrix.groups.size(); ++g) {
            EXPECT_EQ(matrix.groups[g].title, c.titles[g]);
            EXPECT_EQ(matrix.groups[g].color, c.colors[g]);
            std::vector<std::string> titles;
            for (const auto& tile : matrix.groups[g].tiles) titles.push_back(tile.title);
            EXPECT_EQ(titles, c.tiles[g]);
        }
    }
    // The matrix title depends only on the language, so an empty snapshot is enough to check it.
    CPUSnapshot none;
    EXPECT_EQ(Detail::matrix(none, config, VexoLanguage::en).title, "Per-Core Real-Time Utilization");
    EXPECT_EQ(Detail::matrix(none, config, VexoLanguage::tr).title, "Çekirdek Bazlı Canlı Kullanım");
}

// MARK: Summary, GPU and history window

TEST(CPUGPUDetailPresenter, SparklinesTakeTheNewest120Points) {
    // 0, 5, 120 and 600 points cover an empty history, a short one, exactly one full window and
    // one five windows long.
    for (const std::size_t count : {std::size_t{0}, std::size_t{5}, std::size_t{120}, std::size_t{600}}) {
        SCOPED_TRACE(count);
        std::vector<TelemetryHistoryPoint> history(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Each value equals its index, so the first value shown reveals where the window
            // starts. With 600 points the window runs from 480 to 599, and the GPU line ends at
            // 599 / 2 = 299.5.
            history[i].cpuPercent = static_cast<double>(i);
            history[i].gpuPercent = static_cast<double>(i) / 2;
        }
        const auto config = KesraAppConfiguration::makeDefault();
        const auto snapshot = SystemKesraSnapshot::placeholder({});
        // A default hardware profile is enough here; only the sparkline is compared.
        const auto summary = Detail::summary({}, snapshot, history, config, VexoLanguage::en);
        const auto gpu = Detail::gpu(snapshot, history, config, VexoLanguage::en);
        const std::size_t shown = std::min<std::size_t>(count, 120);
        ASSERT_EQ(summary.sparkline.size(), shown);
        ASSERT_EQ(gpu.sparkline.size(), shown);
        if (shown == 0) continue;
        EXPECT_EQ(summary.sparkline.front(), static_cast<double>(count - shown));
        EXPECT_EQ(summary.sparkline.back(), static_cast<double>(count - 1));
        EXPECT_EQ(gpu.sparkline.back(), static_cast<double>(count - 1) / 2);
    }
}

TEST(CPUGPUDetailPresenter, SummaryHeaderAndBlocks) {
    auto config = KesraAppConfiguration::makeDefault();
    // 6P + 4E of 10 cores gives the subtitle "10 Core (6P + 4E) • arm64"; later both counts are
    // zeroed to drop the split.
    HardwareProfile profile{.chipName = "Apple M2 Pro", .architecture = "arm64", .totalCores = 10,
                            .performanceCores = 6, .efficiencyCores = 4};
    auto snapshot = SystemKesraSnapshot::placeholder({});
    snapshot.cpu.userPercent = 37.5;
    snapshot.cpu.systemPercent = 12.25;
    snapshot.cpu.nicePercent = 0;
    snapshot.cpu.idlePercent = 50.25;
    snapshot.cpu.loadAverage1m = 2.345;
    snapshot.cpu.loadAverage5m = 1.5;
    snapshot.cpu.loadAverage15m = 0.994;
    const QColor accent = accentOf(config);

    const auto en = Detail::summary(profile, snapshot, {}, config, VexoLanguage::en);
    EXPECT_EQ(en.chipName, "Apple M2 Pro");
    EXPECT_EQ(en.subtitle, "10 Core (6P + 4E) • arm64");
    EXPECT_EQ(en.loadLabel, "Load Averages (1m / 5m / 15m)");
    // Load averages use two decimals and a wide bullet separator: 0.994 reads "0.99".
    EXPECT_EQ(en.loadAverages, "2.35  •  1.50  •  0.99");
    // Total CPU is 49.75, which here is both user + system + nice and 100 − idle. The one-decimal
    // texts take an exact half to the even digit: 49.75 → "49.8" and 12.25 → "12.2". Progress
    // keeps the unrounded fraction.
    const std::vector<Detail::MetricBlock> expected{
        {"Total CPU", "49.8%", 0.4975, accent},
        {"User Space", "37.5%", 0.375, test::kCyan},
        {"Kernel / System", "12.2%", 0.1225, VexoGlassTokens::warning()},
        {"Idle", "50.2%", 0.5025, VexoGlassTokens::textSecondary()},
    };
    ASSERT_EQ(en.blocks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(en.blocks[i].title, expected[i].title);
        EXPECT_EQ(en.blocks[i].valueText, expected[i].valueText);
        EXPECT_NEAR(en.blocks[i].progress, expected[i].progress, 1e-9);
        EXPECT_EQ(en.blocks[i].color, expected[i].color);
    }
    // Turkish changes only labels and block titles; the numbers are those of the English summary.
    const auto tr = Detail::summary(profile, snapshot, {}, config, VexoLanguage::tr);
    EXPECT_EQ(tr.loadLabel, "Yük Ortalamaları (1dk / 5dk / 15dk)");
    EXPECT_EQ(tr.blocks[0].title, "Toplam CPU");
    EXPECT_EQ(tr.blocks[3].title, "Boşta");

    // With no P/E split reported, the parenthesised part of the subtitle is omitted entirely
    // rather than shown as "(0P + 0E)".
    profile.performanceCores = 0;
    profile.efficiencyCores = 0;
    EXPECT_EQ(Detail::summary(profile, snapshot, {}, config, VexoLanguage::en).subtitle, "10 Core • arm64");
}

TEST(CPUGPUDetailPresenter, GPUCard) {
    auto config = KesraAppConfiguration::makeDefault();
    auto snapshot = SystemKesraSnapshot::placeholder({});
    snapshot.gpu.modelName = "Intel Iris Xe";
    snapshot.gpu.deviceUtilizationPercent = 40;
    snapshot.gpu.rendererUtilizationPercent = 20;
    snapshot.gpu.tilerUtilizationPercent = 10;
    snapshot.gpu.inUseMemoryBytes = 0;

    // The card title is the GPU model name as reported. The placeholder has no GPU temperature, so
    // no temperature line is made.
    auto card = Detail::gpu(snapshot, {}, config, VexoLanguage::en);
    EXPECT_EQ(card.title, "Intel Iris Xe");
    EXPECT_FALSE(card.temperature.has_value());
    ASSERT_EQ(card.blocks.size(), 3u);
    EXPECT_EQ(card.blocks[0].title, "Device Utilization");
    EXPECT_EQ(card.blocks[0].color, test::kCyan);
    EXPECT_EQ(card.blocks[1].title, "Renderer");
    // The renderer block has its own blue, not a shared design token.
    EXPECT_EQ(card.blocks[1].color, QColor::fromRgb(124, 164, 255));
    EXPECT_EQ(card.blocks[2].title, "Tiler");
    EXPECT_EQ(card.blocks[2].color, kViolet);
    EXPECT_EQ(card.inUseLabel, "In-Use GPU Memory:");
    EXPECT_EQ(card.allocatedLabel, "Allocated Memory:");

    // 48.3 °C shows as "GPU Temp: 48.3°C" in the success colour. That prefix, like the "Renderer"
    // title, stays English in Turkish, while the other labels are translated.
    snapshot.thermal.gpuAverageCelsius = 48.3;
    config.temperatureUnit = TemperatureUnit::celsius;
    card = Detail::gpu(snapshot, {}, config, VexoLanguage::tr);
    ASSERT_TRUE(card.temperature.has_value());
    EXPECT_EQ(card.temperature->text, "GPU Temp: 48.3°C");
    EXPECT_EQ(card.temperature->color, VexoGlassTokens::success());
    EXPECT_EQ(card.blocks[0].title, "GPU Kullanımı");
    EXPECT_EQ(card.blocks[1].title, "Renderer");
    EXPECT_EQ(card.inUseLabel, "Aktif GPU Belleği:");
    EXPECT_EQ(card.allocatedLabel, "Ayrılan Bellek:");
}

// All four combinations show that the page's two optional cards follow only the two availability
// flags, independently of each other.
TEST(CPUGPUDetailPresenter, OptionalCardsFollowAvailability) {
    auto snapshot = SystemKesraSnapshot::placeholder({});
    for (const bool silicon : {false, true}) {
        for (const bool metal : {false, true}) {
            snapshot.silicon.isAvailable = silicon;
            snapshot.metalMemory.isAvailable = metal;
            EXPECT_EQ(Detail::page(snapshot), (Detail::Page{silicon, metal}));
        }
    }
}

// MARK: Clocks and power

TEST(SiliconFrequencyPowerPresenter, ClockTiles) {
    // Below 1000 MHz the value is whole MHz, and from 1000 up it is GHz with two decimals.
    // Progress is current over maximum, clamped to 1 (5000 / 4000 → 1.0). With a positive maximum
    // a reading of 0, NaN or a tiny one still gets a 0.05 sliver, but a missing reading gets 0. A
    // zero maximum shows "Max --", and a missing one no maximum text; both give progress 0.
    const QColor color = kViolet;
    struct Case {
        std::optional<double> current;
        std::optional<double> maximum;
        const char* value;
        std::optional<std::string> maxText;
        double progress;
    };
    const Case cases[] = {
        {3504, 4056, "3.50 GHz", "Max 4.06 GHz", 3504.0 / 4056.0},
        {970, 4056, "970 MHz", "Max 4.06 GHz", 970.0 / 4056.0},
        {10, 3000, "10 MHz", "Max 3.00 GHz", 0.05},
        {5000, 4000, "5.00 GHz", "Max 4.00 GHz", 1.0},
        {1200, 0, "1.20 GHz", "Max --", 0.0},
        {1200, std::nullopt, "1.20 GHz", std::nullopt, 0.0},
        {std::nullopt, 3000, "--", "Max 3.00 GHz", 0.0},
        {0, 3000, "--", "Max 3.00 GHz", 0.05},
        {test::kNaN, 3000, "--", "Max 3.00 GHz", 0.05},
    };
    for (const Case& c : cases) {
        // Missing optionals print as -1 in the failure trace.
        SCOPED_TRACE(testing::Message() << c.current.value_or(-1) << " / " << c.maximum.value_or(-1));
        const auto tile = Clocks::clockTile("GPU Clock", c.current, c.maximum, color);
        EXPECT_EQ(tile.value, c.value);
        EXPECT_EQ(tile.maximum, c.maxText);
        EXPECT_NEAR(tile.progress, c.progress, 1e-9);
        EXPECT_EQ(tile.color, color);
    }
}

TEST(SiliconFrequencyPowerPresenter, PowerRowShowsOnlyReportedFigures) {
    const auto config = KesraAppConfiguration::makeDefault();
    const QColor accent = accentOf(config);
    auto snapshot = SystemKesraSnapshot::placeholder({});
    snapshot.silicon.isAvailable = true;
    snapshot.silicon.aneWatts = 0.04;
    snapshot.silicon.cpuWatts = 9;  // the package figures are the ones shown
    // Only the ANE figure is reported at this point, so the power row has a single entry.
    auto model = Clocks::present(snapshot, config, VexoLanguage::en);
    EXPECT_EQ(model.power, (std::vector<Clocks::PowerText>{{"ANE (Neural Engine): 0.04 W", kPink}}));

    snapshot.power.cpuWatts = 5.26;
    snapshot.power.gpuWatts = 1.04;
    snapshot.silicon.dramWatts = 0.55;
    model = Clocks::present(snapshot, config, VexoLanguage::tr);
    // Entries keep a fixed order, CPU/SoC, GPU, ANE, DRAM, each with its own colour. ANE uses two
    // decimals and the rest one: 5.26 → 5.3, 1.04 → 1.0 and 0.55 → 0.6. Power texts, badge and
    // tile titles stay English in Turkish; only the card title is translated.
    EXPECT_EQ(model.power, (std::vector<Clocks::PowerText>{{"CPU/SoC: 5.3 W", accent},
                                                           {"GPU: 1.0 W", test::kCyan},
                                                           {"ANE (Neural Engine): 0.04 W", kPink},
                                                           {"DRAM: 0.6 W", VexoGlassTokens::warning()}}));
    EXPECT_EQ(model.title, "Apple Silicon Canlı Frekans (DVFS) & Paket Gücü");
    EXPECT_EQ(model.badge, "Zero-Root IOReport");
    ASSERT_EQ(model.tiles.size(), 3u);
    EXPECT_EQ(model.tiles[0].title, "P-Core Clock");
    EXPECT_EQ(model.tiles[0].color, accent);
    EXPECT_EQ(model.tiles[1].title, "E-Core Clock");
    EXPECT_EQ(model.tiles[1].color, test::kCyan);
    EXPECT_EQ(model.tiles[2].title, "GPU Clock");
    EXPECT_EQ(model.tiles[2].color, kViolet);

    // A machine that reports no GPU clock residency: the tile says so, the bar stays empty.
    EXPECT_EQ(model.tiles[2].value, "--");
    EXPECT_FALSE(model.tiles[2].maximum.has_value());
    EXPECT_EQ(model.tiles[2].progress, 0);

    // With every power source cleared the row is empty rather than a list of "--" entries.
    snapshot.power = {};
    snapshot.silicon.aneWatts.reset();
    snapshot.silicon.dramWatts.reset();
    EXPECT_TRUE(Clocks::present(snapshot, config, VexoLanguage::en).power.empty());
    EXPECT_EQ(Clocks::present(snapshot, config, VexoLanguage::en).title,
              "Apple Silicon Live Clocks (DVFS) & Sub-Package Power");
}

// MARK: Unified-memory AI card

TEST(MetalAIMemoryPresenter, FormatAIPower) {
    // With both figures present, each takes one decimal, joined by " / " without a space before
    // "W" ("0.3W / 4.3W"). A lone figure is labelled by its source with a space before "W", ANE at
    // two decimals and GPU at one. With neither figure the text is "--".
    struct Case {
        std::optional<double> ane;
        std::optional<double> gpu;
        const char* text;
    };
    const Case cases[] = {
        {0.34, 4.26, "0.3W / 4.3W"},
        {0.034, std::nullopt, "ANE 0.03 W"},
        {std::nullopt, 4.26, "GPU 4.3 W"},
        {std::nullopt, std::nullopt, "--"},
    };
    for (const Case& c : cases) EXPECT_EQ(AI::formatAIPower(c.ane, c.gpu), c.text);
}

TEST(MetalAIMemoryPresenter, RiskSharesOneColour) {
    struct Case {
        MetalSwapRiskLevel risk;
        VexoLanguage language;
        const char* badge;
        QColor color;
    };
    // The badge, the risk colour and the third tile share one colour per risk level. German has no
    // texts of its own and gets the English badge.
    const Case cases[] = {
        {MetalSwapRiskLevel::safe, VexoLanguage::en, "LLM Ready", VexoGlassTokens::success()},
        {MetalSwapRiskLevel::tight, VexoLanguage::en, "Tight Headroom", VexoGlassTokens::warning()},
        {MetalSwapRiskLevel::swapping, VexoLanguage::en, "Swap Risk", VexoGlassTokens::danger()},
        {MetalSwapRiskLevel::safe, VexoLanguage::tr, "LLM Hazır", VexoGlassTokens::success()},
        {MetalSwapRiskLevel::tight, VexoLanguage::tr, "Sınıra Yakın", VexoGlassTokens::warning()},
        {MetalSwapRiskLevel::swapping, VexoLanguage::tr, "Swap Riski", VexoGlassTokens::danger()},
        {MetalSwapRiskLevel::swapping, VexoLanguage::de, "Swap Risk", VexoGlassTokens::danger()},
    };
    // Built per case from a fresh placeholder, so only the swap risk differs between cases.
    for (const Case& c : cases) {
        auto snapshot = SystemKesraSnapshot::placeholder({});
        snapshot.metalMemory.swapRisk = c.risk;
        const auto model = AI::present(snapshot, c.language);
        EXPECT_EQ(model.badge, c.badge);
        EXPECT_EQ(model.riskColor, c.color);
        EXPECT_EQ(model.tiles.at(2).color, c.color);
    }
}

TEST(MetalAIMemoryPresenter, RingTilesAndUsage) {
    struct Case {
        double percent;
        const char* ring;
        double progress;
    };
    // The ring text rounds to a whole percent (99.5 → "100%") while progress keeps percent / 100
    // unrounded (0.995).
    const Case cases[] = {{42.5, "43%", 0.425}, {99.5, "100%", 0.995}, {0, "0%", 0}};
    for (const Case& c : cases) {
        auto snapshot = SystemKesraSnapshot::placeholder({});
        snapshot.metalMemory.ceilingUsagePercent = c.percent;
        const auto model = AI::present(snapshot, VexoLanguage::en);
        EXPECT_EQ(model.ringText, c.ring);
        EXPECT_NEAR(model.progress, c.progress, 1e-9);
    }

    // The fourth tile shows `formatAIPower` of the silicon ANE watts under an untranslated title.
    // The usage line joins the in-use value and the ceiling value as "in-use / ceiling".
    auto snapshot = SystemKesraSnapshot::placeholder({});
    snapshot.metalMemory.hasUnifiedMemory = true;
    snapshot.silicon.aneWatts = 0.034;
    auto model = AI::present(snapshot, VexoLanguage::tr);
    EXPECT_TRUE(model.showsUnifiedPill);
    EXPECT_EQ(model.title, "AI / LLM & Metal Birleşik Bellek Monitörü");
    ASSERT_EQ(model.tiles.size(), 4u);
    EXPECT_EQ(model.tiles[0].title, "Metal Üst Sınırı");
    EXPECT_EQ(model.tiles[0].color, kViolet);
    EXPECT_EQ(model.tiles[1].title, "Aktif GPU Belleği");
    EXPECT_EQ(model.tiles[1].color, test::kCyan);
    EXPECT_EQ(model.tiles[2].title, "Güvenli LLM Alanı");
    EXPECT_EQ(model.tiles[3], (AI::Tile{"ANE / GPU Power", "ANE 0.03 W", kPink}));
    EXPECT_EQ(model.usage, model.tiles[1].value + " / " + model.tiles[0].value);

    // The unified-memory pill follows `hasUnifiedMemory` alone, and with no ANE reading the power
    // tile falls back to "--".
    snapshot.metalMemory.hasUnifiedMemory = false;
    snapshot.silicon.aneWatts.reset();
    model = AI::present(snapshot, VexoLanguage::en);
    EXPECT_FALSE(model.showsUnifiedPill);
    EXPECT_EQ(model.tiles[3].value, "--");
    EXPECT_EQ(model.caption, "Working Set Utilization (Ollama / MLX / CoreML / LM Studio safe budget)");
}

// MARK: Benchmark card

TEST(ThermalBenchmarkCardPresenter, States) {
    // Fahrenheit is chosen so the peak temperatures must be converted: 95 °C → "203.0°F" and 50 °C
    // → "122.0°F".
    auto config = KesraAppConfiguration::makeDefault();
    const QColor accent = accentOf(config);
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    struct Case {
        const char* name;
        bool running;
        std::int64_t remaining;
        std::optional<double> peakTemp;
        std::optional<double> peakMHz;
        VexoLanguage language;
        QColor titleColor;
        std::vector<Benchmark::Result> results;
        const char* countdown;
    };
    // The title turns warning only while running. Peak lines appear whenever a peak is known, even
    // after the run has ended, and none appear when both peaks are missing. A peak clock of 0
    // reads "--". Peak temperature colours by heat: 95 °C danger, 50 °C success. The countdown is
    // the remaining seconds with "s" in either language.
    const Case cases[] = {
        {"never started", false, 0, std::nullopt, std::nullopt, VexoLanguage::en, VexoGlassTokens::textPrimary(), {},
         "0s"},
        {"running", true, 12, 95.0, 4056, VexoLanguage::en, VexoGlassTokens::warning(),
         {{"Peak Temp: 203.0°F", VexoGlassTokens::danger()}, {"Peak P-Core: 4.06 GHz", accent}}, "12s"},
        {"running without sources", true, 30, std::nullopt, std::nullopt, VexoLanguage::en,
         VexoGlassTokens::warning(), {}, "30s"},
        {"ended, no clock reading", false, 0, 50.0, 0, VexoLanguage::tr, VexoGlassTokens::textPrimary(),
         {{"Tepe Sıcaklık: 122.0°F", VexoGlassTokens::success()}, {"Tepe Frekans: --", accent}}, "0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments, in order: running, seconds left, peak temperature, peak clock in MHz,
        // core count, configuration, language. The core count only appears in the explanation
        // text.
        const auto model = Benchmark::present({c.running, c.remaining, c.peakTemp, c.peakMHz, 10, config, c.language});
        EXPECT_EQ(model.isRunning, c.running);
        EXPECT_EQ(model.titleColor, c.titleColor);
        EXPECT_EQ(model.results, c.results);
        EXPECT_EQ(model.countdown, c.countdown);
    }

    const auto en = Benchmark::present({false, 0, std::nullopt, std::nullopt, 10, config, VexoLanguage::en});
    EXPECT_EQ(en.title, "Thermal & Turbo Kesra Stress Test");
    // The 102 °C auto-stop stays in Celsius even though the configuration asks for Fahrenheit.
    EXPECT_EQ(en.explanation,
              "Safely load all 10 cores to inspect max P-Core GHz turbo, fan ramp-up, and cooling stability "
              "(auto-stops at 102°C).");
    EXPECT_EQ(en.shortRun, "15s Kesra");
    EXPECT_EQ(en.longRun, "30s Burn");
    EXPECT_EQ(en.stop, "Stop Now");
    // Turkish buttons say "15sn"/"30sn" while the countdown keeps "3s".
    const auto tr = Benchmark::present({true, 3, std::nullopt, std::nullopt, 16, config, VexoLanguage::tr});
    EXPECT_EQ(tr.title, "Termal & Turbo Frekans Stres Testi");
    EXPECT_EQ(tr.explanation,
              "Maksimum P-Core GHz turbo hızını, fan tepkisini ve soğutma kararlılığını ölçmek için tüm 16 "
              "çekirdeği güvenle test edin (102°C'de otomatik durur).");
    EXPECT_EQ(tr.shortRun, "15sn Test");
    EXPECT_EQ(tr.longRun, "30sn Test");
    EXPECT_EQ(tr.stop, "Durdur");
    EXPECT_EQ(tr.countdown, "3s");
}

}  // namespace
}  // namespace vexo
