/*
 * Exercises the overview dashboard page against a view model whose harness shapes every sample
 * alike. OverviewPageRig builds the harness, and record takes samples one at a time, draining the
 * harness queue after each so the page sees every sample's published changes. Each test then calls
 * test::drainEvents before reading layout, visibility, refresh counts or paints. The tests cover
 * the page's section order and spacing, the memory gauge that appears only with VexoMemra and
 * turns command results into toasts, the hero grid's column rule, the session strip's two forms,
 * refresh coalescing while shown and hidden, and which cards repaint after a sample.
 */
#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QtTest>

#include <gtest/gtest.h>

#include "Support/QtEventDrain.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsCard.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHeroCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSessionStripView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTimelineCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersCardView.hpp"
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorCard.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraAppTests/OverviewTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// Counts the paint events of a widget and its children.
class PaintCounter : public QObject {
public:
    // Filters are installed only on the root and the children that exist now; widgets created
    // later go uncounted.
    explicit PaintCounter(QWidget* root) {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    // Returning false lets every event, paints included, reach its widget as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

/// A view model whose every sample is the same busy machine.
struct OverviewPageRig {
    explicit OverviewPageRig(bool memraInstalled = false) {
        harness.memraInstalled = memraInstalled;
        // Applied to every sample, so each sample repeats these figures unless a test replaces the
        // shape.
        harness.shape = [](SystemKesraSnapshot& sample) {
            sample.cpu.userPercent = 30;
            sample.memory.totalBytes = 16'000'000'000;
            sample.memory.usedBytes = 8'000'000'000;
            sample.thermal.cpuAverageCelsius = 52;
            sample.silicon.isAvailable = true;
            sample.silicon.pCoreMHz = 3000;
            sample.wifi = WiFiSignalSnapshot{true, "wlan0", -57, -92, 573.5, 36, "5 GHz"};
        };
        // Draining once here lets the first publications settle before a test starts counting.
        harness.make();
        harness.queue->drain();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // Draining after each sample keeps each sample's changes apart rather than batched together.
    void record(int samples) {
        for (int i = 0; i < samples; ++i) {
            model().sampleNow();
            harness.queue->drain();
        }
    }
    test::ViewModelHarness harness;
};

TEST(OverviewDashboardView, IsTheOverviewTabsPage) {
    OverviewPageRig fixture;
    // The page made by the factory is owned here; the test checks only its dynamic type.
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::overview, fixture.model()));
    EXPECT_NE(dynamic_cast<OverviewDashboardView*>(page.get()), nullptr);
}

TEST(OverviewDashboardView, SessionStripFromTwoSamplesAndGoneAfterAReset) {
    OverviewPageRig fixture;
    OverviewDashboardView page(fixture.model());
    // The page reads time from the harness's clock instead of its own.
    page.setClock([&] { return fixture.harness.steadyNow(); });
    page.resize(1003, 662);
    page.show();
    test::drainEvents();
    const auto& summary = fixture.model().sessionSummary();
    // The strip needs two samples, so the test first checks that fewer exist and then records
    // exactly the shortfall.
    ASSERT_LT(summary.sampleCount, 2);
    EXPECT_TRUE(page.sessionCard()->isHidden());
    fixture.record(2 - static_cast<int>(summary.sampleCount));
    test::drainEvents();
    EXPECT_FALSE(page.sessionCard()->isHidden());

    // The nine sections in their order; the memory gauge's place stays empty without VexoMemra.
    const auto sections = page.sections();
    ASSERT_EQ(sections.size(), 9);
    // Some sections wrap their view, hence findChild; the others are the widget itself.
    EXPECT_EQ(sections[0]->findChild<OverviewHealthAdvisorView*>(), page.healthAdvisor());
    EXPECT_EQ(sections[1], page.memoryGaugeSlot());
    EXPECT_EQ(sections[2], page.heroGrid());
    EXPECT_EQ(sections[3], static_cast<QWidget*>(page.siliconStrip()));
    EXPECT_EQ(sections[4]->findChild<OverviewTimelineCardView*>(), page.timeline());
    EXPECT_EQ(sections[5], static_cast<QWidget*>(page.sessionCard()));
    EXPECT_EQ(sections[6]->findChild<OverviewTopConsumersCardView*>(), page.topConsumers());
    EXPECT_EQ(sections[7], static_cast<QWidget*>(page.networkCard()));
    EXPECT_EQ(sections[8], static_cast<QWidget*>(page.assertionsCard()));
    EXPECT_TRUE(page.memoryGaugeSlot()->isHidden());
    // The advisor starts at the page's padding and the hero grid follows it 14 points below.
    EXPECT_EQ(sections[0]->geometry().top(), 18);
    // QRect::bottom is top + height - 1, so the next top is bottom + 1 plus the 14-point spacing.
    EXPECT_EQ(page.heroGrid()->geometry().top(), sections[0]->geometry().bottom() + 1 + 14);
    // The session strip stands between the timeline and the top consumers.
    EXPECT_EQ(sections[6]->geometry().top(), page.sessionCard()->geometry().bottom() + 1 + 14);

    // Resetting empties the session and posts a toast; once events run the strip hides again
    // because fewer than two samples remain.
    QTest::mouseClick(page.sessionStrip()->resetButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.model().sessionSummary().sampleCount, 0);
    EXPECT_EQ(fixture.model().toastMessage(), "Session telemetry statistics reset");
    test::drainEvents();
    EXPECT_TRUE(page.sessionCard()->isHidden());
}

TEST(OverviewDashboardView, TheSuiteGaugeCardStandsBetweenAdvisorAndHeroCardsWithVexoMemra) {
    for (const bool installed : {false, true}) {
        OverviewPageRig fixture(installed);
        test::OverviewSiblings siblings;
        OverviewDashboardView page(fixture.model());
        // The page takes the fake siblings, while the fixture's flag decides whether VexoMemra
        // counts as installed.
        page.setSiblings(siblings.make());
        page.resize(1003, 1400);
        page.show();
        test::drainEvents();
        const auto sections = page.sections();
        EXPECT_EQ(page.memoryGaugeSlot()->isHidden(), !installed);
        EXPECT_EQ(page.memoryGauge() != nullptr, installed);
        // Without the gauge the hero grid sits 14 points under the advisor; with it, 14 points
        // under the gauge slot, which itself sits 14 points under the advisor.
        const int below = installed ? page.memoryGaugeSlot()->geometry().bottom() : sections[0]->geometry().bottom();
        EXPECT_EQ(page.heroGrid()->geometry().top(), below + 1 + 14) << installed;
        if (installed) {
            EXPECT_EQ(page.memoryGaugeSlot()->geometry().top(), sections[0]->geometry().bottom() + 1 + 14);
            // A height above 40 shows that the slot holds a laid-out card, not an empty
            // placeholder.
            EXPECT_GT(page.memoryGaugeSlot()->height(), 40);
            // The memory card's virtual RAM line comes with the sibling.
            EXPECT_TRUE(page.heroCard(1)->card()->statLines.back().isVirtualRAM);
        }
    }
}

TEST(OverviewDashboardView, TheGaugeCardsOutcomesBecomeToastsAFailureAnErrorToast) {
    OverviewPageRig fixture(true);
    test::OverviewSiblings siblings;
    // Installs VexoMemra in the fake suite so its commands can run.
    siblings.suite.install(VexoSuiteApp::vexoMemra);
    OverviewDashboardView page(fixture.model());
    page.setSiblings(siblings.make());
    page.resize(1003, 1400);
    page.show();
    test::drainEvents();
    ASSERT_NE(page.memoryGauge(), nullptr);
    const auto buttons = page.memoryGauge()->actionButtons();
    ASSERT_FALSE(buttons.empty());

    // The fake suite answers the next command with this result, a success carrying a summary.
    siblings.suite.nextResult = {true, 0, "Offloaded 1.2 GB", {}, VexoSuiteCommandTransport::cli("vexomemra-cli"),
                                 "Offloaded 1.2 GB"};
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, buttons[0]->rect().center());
    test::drainEvents();
    ASSERT_EQ(siblings.suite.executeCalls.size(), 1u);
    EXPECT_EQ(siblings.suite.executeCalls[0].kind, VexoSuiteCommandKind::memraSmartOffload);
    EXPECT_EQ(siblings.suite.executeCalls[0].from, VexoSuiteApp::vexoKesra);
    // A successful result's summary becomes a plain, non-error toast.
    EXPECT_EQ(fixture.model().toastMessage(), "Offloaded 1.2 GB");
    EXPECT_FALSE(fixture.model().toastIsError());

    // A failed command is shown as an error, with the card's reason.
    siblings.suite.nextResult = {false, 1, {}, {}, VexoSuiteCommandTransport::unavailable(), ""};
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, buttons[0]->rect().center());
    test::drainEvents();
    // The result carries no text, so the toast falls back to the exit code.
    EXPECT_EQ(fixture.model().toastMessage(), "VexoMemra command failed (exit code 1)");
    EXPECT_TRUE(fixture.model().toastIsError());
}

TEST(OverviewDashboardView, HeroGridColumnsFollowTheWidth) {
    const struct {
        double width;
        int columns;
    } cases[] = {{254, 1}, {255, 1}, {521, 1}, {522, 2}, {788, 2}, {789, 3}, {967, 3}, {1100, 4}};
    for (const auto& c : cases) {
        // n columns at least 255 wide with 12 between them fit when n * 255 + (n - 1) * 12 <=
        // width: 522 = 2 * 255 + 12 gives two, 789 = 3 * 255 + 24 gives three, and four need 1056.
        // Below one column's width, and for NaN, the count stays at 1.
        EXPECT_EQ(KesraAdaptiveGridLayout::columnCount(c.width, 255, 12), c.columns) << c.width;
    }
    EXPECT_EQ(KesraAdaptiveGridLayout::columnCount(std::numeric_limits<double>::quiet_NaN(), 255, 12), 1);
    // Each column gets the width less the gaps, shared out: (967 - 2 * 12) / 3.
    EXPECT_DOUBLE_EQ(KesraAdaptiveGridLayout::columnWidth(967, 3, 12), (967.0 - 24) / 3);

    OverviewPageRig fixture;
    OverviewDashboardView page(fixture.model());
    // Page widths, padding included, that give three, two and one column.
    for (const auto& [width, columns] : {std::pair{1003, 3}, {683, 2}, {420, 1}}) {
        page.resize(width, 662);
        page.show();
        test::drainEvents();
        // Cards fill the rows in order: the first row holds `columns` cards at one height.
        int firstRow = 0;
        // Rows are found by the vertical centre of each card's container, compared across all six
        // hero cards.
        const int top = page.heroCard(0)->parentWidget()->geometry().center().y();
        for (std::size_t i = 0; i < 6; ++i) {
            if (page.heroCard(i)->parentWidget()->geometry().center().y() == top) ++firstRow;
        }
        EXPECT_EQ(firstRow, columns) << width;
        // With several columns the second card stands right of the first; in one column it stands
        // below.
        if (columns > 1) {
            EXPECT_LT(page.heroCard(0)->parentWidget()->geometry().left(),
                      page.heroCard(1)->parentWidget()->geometry().left());
        } else {
            EXPECT_LT(page.heroCard(0)->parentWidget()->geometry().top(), page.heroCard(1)->parentWidget()->geometry().top());
        }
    }
}

TEST(OverviewDashboardView, SessionStripIsOneRowWhenItFits) {
    OverviewPageRig fixture;
    // Three samples are taken before the page is built, so the strip is shown from the start.
    fixture.record(3);
    OverviewDashboardView page(fixture.model());
    page.resize(1003, 662);
    page.show();
    test::drainEvents();
    // The strip shows its wide single-row form at 1003 and falls back to the narrow form at 560.
    EXPECT_TRUE(page.sessionStrip()->arrangements()->isShowingWide());
    page.resize(560, 662);
    test::drainEvents();
    EXPECT_FALSE(page.sessionStrip()->arrangements()->isShowingWide());
    // The narrow form's reset button works as well.
    QTest::mouseClick(page.sessionStrip()->resetButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.model().sessionSummary().sampleCount, 0);
}

TEST(OverviewDashboardView, RefreshesOncePerTurnAndNeverWhileHidden) {
    OverviewPageRig fixture;
    OverviewDashboardView page(fixture.model());
    page.resize(1003, 662);
    page.show();
    test::drainEvents();
    // Refreshes caused by showing the page are counted out.
    const int shown = page.refreshCount();
    fixture.record(1);  // one sample: many published changes
    test::drainEvents();
    // All of one sample's changes lead to a single refresh.
    EXPECT_EQ(page.refreshCount(), shown + 1);

    page.hide();
    fixture.record(3);
    test::drainEvents();
    EXPECT_EQ(page.refreshCount(), shown + 1);
    // Changes made while hidden are held as pending, not dropped.
    EXPECT_TRUE(page.refresher().isPending());
    page.show();
    test::drainEvents();
    EXPECT_EQ(page.refreshCount(), shown + 2);  // the waiting changes, once
}

TEST(OverviewDashboardView, AnUnchangedSampleRepaintsNoCard) {
    OverviewPageRig fixture;
    fixture.record(61);  // the sparklines' whole window holds the same figures
    OverviewDashboardView page(fixture.model());
    // Every section is in view, so any repaint that happened would be counted.
    page.resize(1003, 3000);  // every section in view
    page.show();
    test::drainEvents();
    // The counters start after the first drain, so the page's first paints are not counted.
    PaintCounter heroes(page.heroGrid());
    PaintCounter strip(page.siliconStrip());
    PaintCounter session(page.sessionCard());
    fixture.record(1);
    test::drainEvents();
    // Identical figures must not repaint the hero cards or the silicon strip.
    EXPECT_EQ(heroes.paints, 0);
    EXPECT_EQ(strip.paints, 0);
    EXPECT_GT(session.paints, 0);  // its duration and count moved

    // A changed figure repaints its card, not its neighbours' contents.
    PaintCounter cpu(page.heroCard(0));
    PaintCounter wifi(page.siliconStrip()->wifiCard());
    // Wraps the current shape and raises only the CPU user figure, so every other figure stays the
    // same.
    fixture.harness.shape = [previous = fixture.harness.shape](SystemKesraSnapshot& sample) {
        previous(sample);
        sample.cpu.userPercent = 80;
    };
    fixture.record(1);
    test::drainEvents();
    EXPECT_GT(cpu.paints, 0);
    // The Wi-Fi card shows none of the CPU figures and stays unpainted.
    EXPECT_EQ(wifi.paints, 0);
    // The gauge shows the new CPU figure as a percentage.
    EXPECT_EQ(page.heroCard(0)->card()->gauge->valueText, "80%");
}

}  // namespace
}  // namespace vexo
