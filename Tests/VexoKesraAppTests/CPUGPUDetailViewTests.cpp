/*
 * Widget tests for the CPU/GPU studio page, driven through a view-model harness with an eight-core
 * desktop profile and a queue on a virtual clock. The rig applies a fixed load to every sample,
 * shows the page at a fixed size and samples once. Later samples pick up changes to the two switch
 * flags, and advance() moves only the clock. The tests check core grouping and colours, the
 * optional cards and how they stack, the benchmark start/countdown/stop cycle, the narrow layout
 * and redraws after a language switch.
 */
#include <chrono>
#include <memory>

#include <QCoreApplication>
#include <QtTest>

#include <gtest/gtest.h>

#include "Support/QtEventDrain.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUGPUDetailView.hpp"
#include "VexoKesraApp/Studio/Hardware/CPUSummaryCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/CoreLoadTileView.hpp"
#include "VexoKesraApp/Studio/Hardware/FrequencyBarTileView.hpp"
#include "VexoKesraApp/Studio/Hardware/MetalAIMemoryCard.hpp"
#include "VexoKesraApp/Studio/Hardware/PerCoreMatrixCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// A desktop whose cores carry no cluster mapping (the usual Linux machine), sampled with a
/// scripted load; `siliconAvailable` and `metal` switch the optional cards.
struct CPUGPUPageRig {
    // The shape callback captures this and reads siliconAvailable and metal again on every sample,
    // so a test changes those flags and then calls sample() to see the cards change. Core i gets
    // 10 × i and 5, which the matrix test sees as 75% on the eighth tile.
    CPUGPUPageRig() {
        harness.hardwareProfile =
            HardwareProfile{.chipName = "AMD Ryzen 7 5800X", .architecture = "x86_64", .totalCores = 8};
        harness.shape = [this](SystemKesraSnapshot& sample) {
            sample.cpu.userPercent = 30;
            sample.cpu.perCore.clear();
            for (std::int64_t i = 0; i < 8; ++i) {
                sample.cpu.perCore.push_back({i, i, CoreClusterKind::unified, 10.0 * static_cast<double>(i), 5});
            }
            sample.thermal.cpuAverageCelsius = 61;
            sample.silicon.isAvailable = siliconAvailable;
            sample.silicon.pCoreMHz = 4200;
            sample.metalMemory.isAvailable = metal;
        };
        // make() must run before the page is built, because model() dereferences the view model
        // that make() creates.
        harness.make();
        harness.queue->drain();
        page = std::make_unique<CPUGPUDetailView>(model());
        page->resize(1003, 662);
        page->show();
        sample();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // Runs the queued work, then Qt's posted events, then the refresher's pending redraw, then the
    // events that redraw posts; stop earlier and the widgets still show the previous sample.
    void sample() {
        model().sampleNow();
        harness.queue->drain();
        test::drainEvents();
        page->refresher().flush();
        test::drainEvents();
    }
    // Moves the queue's virtual clock without taking a new sample, so only time-driven texts such
    // as the countdown change.
    void advance(std::chrono::seconds by) {
        harness.queue->advance(by);
        page->refresher().flush();
        test::drainEvents();
    }
    const ThermalBenchmarkCardView::Arrangement& benchmark() const { return page->benchmarkCard()->shown(); }

    // Both default to false, so the first sample has neither the clocks card nor the AI card.
    bool siliconAvailable = false;
    bool metal = false;
    test::ViewModelHarness harness;
    std::unique_ptr<CPUGPUDetailView> page;
};

// The factory must produce this exact view type for the cpuGpu tab.
TEST(CPUGPUDetailView, IsTheCPUGPUTabsPage) {
    CPUGPUPageRig fixture;
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::cpuGpu, fixture.model()));
    EXPECT_NE(dynamic_cast<CPUGPUDetailView*>(page.get()), nullptr);
}

// Cores with no cluster mapping fill only the unified section; the performance and efficiency
// sections and the averages line stay hidden.
TEST(CPUGPUDetailView, UnifiedCoresShowOneGroupWithoutAverages) {
    CPUGPUPageRig fixture;
    const PerCoreMatrixCardView& matrix = *fixture.page->matrixCard();
    EXPECT_TRUE(matrix.averagesLabel()->isHidden());
    EXPECT_TRUE(matrix.section(CoreClusterKind::performance).box->isHidden());
    EXPECT_TRUE(matrix.section(CoreClusterKind::efficiency).box->isHidden());
    const auto& unified = matrix.section(CoreClusterKind::unified);
    ASSERT_FALSE(unified.box->isHidden());
    EXPECT_EQ(unified.title->text(), QStringLiteral("CPU Cores (8)"));
    ASSERT_EQ(unified.tiles.size(), 8u);
    EXPECT_EQ(unified.tiles[0]->titleLabel()->text(), QStringLiteral("Core 1"));
    EXPECT_EQ(unified.tiles[7]->percentLabel()->text(), QStringLiteral("75%"));
    // 75% load picks the warning colour.
    EXPECT_EQ(unified.tiles[7]->percentLabel()->color(), VexoGlassTokens::warning());
    // Eight tiles of at least 112 points in 967 points: seven to a row.
    EXPECT_GT(unified.tiles[7]->y(), unified.tiles[0]->y());
    EXPECT_EQ(unified.tiles[6]->y(), unified.tiles[0]->y());
}

// The clocks and AI cards follow the silicon and Metal availability flags of each sample. The
// benchmark card moves up to sit under the summary when they are hidden and below the AI card when
// they are shown.
TEST(CPUGPUDetailView, OptionalCardsComeAndGoWithTheSnapshot) {
    CPUGPUPageRig fixture;
    EXPECT_TRUE(fixture.page->clocksCard()->isHidden());
    EXPECT_TRUE(fixture.page->aiCard()->isHidden());
    // Without clocks and Metal data the benchmark follows the summary directly.
    EXPECT_LT(fixture.page->benchmarkCard()->y() - fixture.page->summaryCard()->geometry().bottom(), 20);

    fixture.siliconAvailable = true;
    fixture.metal = true;
    fixture.sample();
    EXPECT_FALSE(fixture.page->clocksCard()->isHidden());
    EXPECT_FALSE(fixture.page->aiCard()->isHidden());
    EXPECT_GT(fixture.page->benchmarkCard()->y(), fixture.page->aiCard()->y());
    // No GPU clock on this machine: the tile says so rather than guessing.
    EXPECT_EQ(fixture.page->clocksCard()->tile(2)->valueLabel()->text(), QStringLiteral("--"));

    fixture.siliconAvailable = false;
    fixture.sample();
    EXPECT_TRUE(fixture.page->clocksCard()->isHidden());
}

// A click starts one benchmark with all 8 cores for 15 seconds. The countdown then runs on the
// virtual clock: 15s, 12s after 3 s, and 0s after 20 more instead of going negative. The running
// buttons stay up until Stop is clicked.
TEST(CPUGPUDetailView, ShortRunClickStartsTheBenchmarkAndCountsDownOnTheVirtualClock) {
    CPUGPUPageRig fixture;
    const auto* idle = &fixture.benchmark();
    EXPECT_FALSE(idle->idleButtons->isHidden());
    EXPECT_TRUE(idle->runningButtons->isHidden());
    EXPECT_EQ(idle->shortRun->model().text, QStringLiteral("15s Kesra"));
    EXPECT_EQ(idle->longRun->model().text, QStringLiteral("30s Burn"));
    EXPECT_EQ(idle->longRun->model().symbolName, QStringLiteral("flame"));  // the outline, not the title's flame.fill
    EXPECT_TRUE(idle->results->isHidden());
    EXPECT_EQ(idle->explanation->text(),
              QStringLiteral("Safely load all 8 cores to inspect max P-Core GHz turbo, fan ramp-up, and cooling "
                             "stability (auto-stops at 102°C)."));

    QTest::mouseClick(idle->shortRun, Qt::LeftButton);
    fixture.harness.queue->drain();
    fixture.page->refresher().flush();
    test::drainEvents();
    ASSERT_EQ(fixture.harness.benchmark->starts.size(), 1u);
    EXPECT_EQ(fixture.harness.benchmark->starts[0], (std::pair<std::int64_t, double>{8, 15.0}));

    const auto& running = fixture.benchmark();
    EXPECT_TRUE(running.idleButtons->isHidden());
    EXPECT_FALSE(running.runningButtons->isHidden());
    EXPECT_EQ(running.countdown->text(), QStringLiteral("15s"));
    EXPECT_EQ(running.stop->model().text, QStringLiteral("Stop Now"));
    EXPECT_EQ(running.title->color(), VexoGlassTokens::warning());
    EXPECT_FALSE(running.results->isHidden());
    // The results take their peaks from the sampled snapshot: 61 °C, and 4200 MHz shown as 4.20
    // GHz.
    EXPECT_EQ(running.resultTexts[0]->text(), QStringLiteral("Peak Temp: 61.0°C"));
    EXPECT_EQ(running.resultTexts[1]->text(), QStringLiteral("Peak P-Core: 4.20 GHz"));

    fixture.advance(3s);
    EXPECT_EQ(fixture.benchmark().countdown->text(), QStringLiteral("12s"));
    fixture.advance(20s);
    EXPECT_EQ(fixture.benchmark().countdown->text(), QStringLiteral("0s"));
    EXPECT_FALSE(fixture.benchmark().runningButtons->isHidden());

    QTest::mouseClick(fixture.benchmark().stop, Qt::LeftButton);
    fixture.harness.queue->drain();
    fixture.page->refresher().flush();
    test::drainEvents();
    EXPECT_EQ(fixture.harness.benchmark->stops, 1);
    EXPECT_FALSE(fixture.benchmark().idleButtons->isHidden());
    EXPECT_EQ(fixture.benchmark().title->color(), VexoGlassTokens::textPrimary());
    // The peaks of the run stay.
    EXPECT_FALSE(fixture.benchmark().results->isHidden());
}

// At 380 points wide, the view-that-fits switches to its narrow arrangement, which puts the run
// buttons below the explanation text.
TEST(CPUGPUDetailView, NarrowCardPutsTheButtonsUnderTheDescription) {
    CPUGPUPageRig fixture;
    ThermalBenchmarkCardView& card = *fixture.page->benchmarkCard();
    EXPECT_TRUE(card.fits()->isShowingWide());
    fixture.page->resize(380, 662);
    test::drainEvents();
    EXPECT_FALSE(card.fits()->isShowingWide());
    const auto& narrow = card.narrow();
    EXPECT_GT(narrow.shortRun->mapTo(narrow.root, QPoint()).y(), narrow.explanation->geometry().bottom());
}

// After switching to Turkish and a flush, the matrix title, the section title and the benchmark
// button are translated, while the "Core N" tile labels stay the same.
TEST(CPUGPUDetailView, LanguageSwitchRedrawsTheTwoFormTexts) {
    CPUGPUPageRig fixture;
    fixture.model().setLanguage(VexoLanguage::tr);
    fixture.harness.queue->drain();
    fixture.page->refresher().flush();
    test::drainEvents();
    const auto& unified = fixture.page->matrixCard()->section(CoreClusterKind::unified);
    EXPECT_EQ(unified.title->text(), QStringLiteral("CPU Çekirdekleri (8)"));
    EXPECT_EQ(unified.tiles[0]->titleLabel()->text(), QStringLiteral("Core 1"));
    EXPECT_EQ(fixture.benchmark().shortRun->model().text, QStringLiteral("15sn Test"));
    EXPECT_EQ(fixture.page->matrixCard()->titleLabel()->text(), QStringLiteral("Çekirdek Bazlı Canlı Kullanım"));
}

}  // namespace
}  // namespace vexo
