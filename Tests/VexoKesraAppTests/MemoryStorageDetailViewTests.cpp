/*
 * Tests for the page behind the memory-and-disk tab, MemoryStorageDetailView, run against a real
 * view model that a test harness feeds with shaped snapshots. MemoryStoragePageRig builds the
 * harness and can take more samples. Each test then builds the page over the rig's model and calls
 * refresher().flush() so the cards show the latest sample before any assertion. The checks cover
 * the numbers and colours in each card, which of the six sections are hidden, whether the
 * throughput chart is collapsed, and the disk-clean button.
 */
#include <memory>

#include <QCoreApplication>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

#include "Platform/Workspace/FakeWorkspace.hpp"
#include "VexoKesraApp/Studio/Hardware/DiskThroughputCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/DriveHealthCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryBreakdownCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageDetailView.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Studio/Hardware/MountedVolumesCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SwapPagingCardView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"

namespace vexo {
namespace {

/// A view model whose samples carry a drive that reports its health, unless told otherwise.
struct MemoryStoragePageRig {
    // smart decides whether sampled drives report health and feeds smartAvailable; memra sets the
    // harness's memraInstalled flag, which the gauge-card test turns on.
    explicit MemoryStoragePageRig(bool smart = true, bool memra = false) {
        harness.memraInstalled = memra;
        // The lambda reads smartAvailable through this on every call, so the value set below and
        // any later change by a test reach the snapshots it shapes.
        harness.shape = [this](SystemKesraSnapshot& sample) {
            // 17'179'869'184 bytes of RAM with 12'884'901'888 used is exactly 75%, which gives the
            // "(75%)" the breakdown test expects.
            sample.memory.totalBytes = 17'179'869'184;
            sample.memory.usedBytes = 12'884'901'888;
            sample.memory.swapTotalBytes = 8'000'000'000;
            // One byte over half of the 8'000'000'000 swap, so swap use sits just past the 50%
            // mark.
            sample.memory.swapUsedBytes = 4'000'000'001;
            sample.memory.pageOutsPerSec = 50.01;
            sample.disk.smart.isAvailable = smartAvailable;
            sample.disk.smart.modelName = "WD_BLACK SN850X 2000GB";
            sample.disk.smart.percentageUsed = 21;
            // The test expects "885.00 GB / 1.00 TB", so the figure shown as used is the
            // 1'000'000'000'000 total minus this 115'000'000'000.
            sample.disk.volumes = {{"/", "root", "/", 1'000'000'000'000, 115'000'000'000, true}};
        };
        // Set before make() so the harness's first snapshot already carries the chosen
        // drive-health state.
        smartAvailable = smart;
        harness.make();
        // Drains the harness queue so the model has taken in its first sample before any page is
        // built over it.
        harness.queue->drain();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // Takes one more sample and drains the queue, so the model holds it when the call returns.
    void sample() {
        model().sampleNow();
        harness.queue->drain();
    }
    // Declared before harness, so it is already initialised when the constructor body assigns it
    // and the shape lambda later reads it.
    bool smartAvailable = true;
    test::ViewModelHarness harness;
};

TEST(MemoryStorageDetailView, IsTheMemoryTabsPage) {
    MemoryStoragePageRig fixture;
    // The factory hands back a widget the caller owns, and unique_ptr deletes it when the test
    // ends.
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::memoryDisk, fixture.model()));
    EXPECT_NE(dynamic_cast<MemoryStorageDetailView*>(page.get()), nullptr);
}

TEST(MemoryStorageDetailView, ShowsTheSnapshotInItsCards) {
    MemoryStoragePageRig fixture;
    fixture.sample();
    MemoryStorageDetailView page(fixture.model());
    // Reports the sweep tool as absent, so no clean button is offered on the drive card.
    page.setSweepInstalledCheck([] { return false; });
    page.resize(900, 700);
    // flush applies the refresh the scheduler holds right away, so the labels below already show
    // the sampled data.
    page.refresher().flush();

    EXPECT_EQ(page.breakdownCard()->summaryLabel()->text(), "12.88 GB / 17.18 GB (75%)");
    EXPECT_EQ(page.swapCard()->swapValueLabel()->color(), VexoGlassTokens::warning());
    // Swap just over half full is a warning, while 50.01 page-outs a second is already a danger
    // and is rounded to "50 /s".
    EXPECT_EQ(page.swapCard()->pageOutsLabel()->color(), VexoGlassTokens::danger());
    EXPECT_EQ(page.swapCard()->pageOutsLabel()->text(), "50 /s");
    // The drive reports 21% used, and the gauge shows what is left: 100 − 21 = 79%, coloured as a
    // warning.
    EXPECT_EQ(page.driveCard()->gauge()->model().valueText, "79%");
    EXPECT_EQ(page.driveCard()->gauge()->model().color, VexoGlassTokens::warning());
    ASSERT_EQ(page.volumesCard()->rows().size(), 1u);
    // 885e9 of 1e12 is 88.5%, shown as 89%, and a volume that full gets the danger colour on its
    // bar.
    EXPECT_EQ(page.volumesCard()->rows()[0].usage->text(), "885.00 GB / 1.00 TB (89%)");
    EXPECT_EQ(page.volumesCard()->rows()[0].bar->model().color, VexoGlassTokens::danger());
    // Without memra installed the page builds no gauge card at all.
    EXPECT_EQ(page.gaugeCard(), nullptr);
}

TEST(MemoryStorageDetailView, CardsFollowWhatTheSnapshotOffers) {
    MemoryStoragePageRig fixture(/*smart=*/false);
    fixture.sample();
    MemoryStorageDetailView page(fixture.model());
    page.refresher().flush();
    const auto sections = page.sections();
    // The page keeps six sections in a fixed order and hides them instead of removing them, so
    // these pointers stay valid for the rest of the test.
    ASSERT_EQ(sections.size(), 6);
    // Breakdown, gauge slot, swap, drive, throughput, volumes.
    EXPECT_FALSE(sections[0]->isHidden());
    // The gauge slot stays hidden because the rig was made without memra.
    EXPECT_TRUE(sections[1]->isHidden());
    EXPECT_FALSE(sections[2]->isHidden());
    // The drive section hides while the snapshot reports no drive health.
    EXPECT_TRUE(sections[3]->isHidden());
    EXPECT_FALSE(sections[4]->isHidden());
    EXPECT_FALSE(sections[5]->isHidden());

    // The shape lambda picks up the change on the next sample, and after a flush the same section
    // shows again.
    fixture.smartAvailable = true;
    fixture.sample();
    page.refresher().flush();
    EXPECT_FALSE(sections[3]->isHidden());
}

TEST(MemoryStorageDetailView, ChartFollowsTheCollapseSetting) {
    MemoryStoragePageRig fixture;
    // Three samples give the throughput chart some history, and the test expects two series in it.
    for (int i = 0; i < 3; ++i) fixture.sample();
    MemoryStorageDetailView page(fixture.model());
    page.refresher().flush();
    EXPECT_FALSE(page.throughputCard()->chart()->isHidden());
    EXPECT_EQ(page.throughputCard()->chart()->seriesList().size(), 2u);

    auto config = fixture.model().config();
    config.collapseHeavyCharts = true;
    // The config change reaches the page only after the queue is drained and the refresher is
    // flushed, in that order.
    fixture.model().setConfig(config);
    fixture.harness.queue->drain();
    page.refresher().flush();
    EXPECT_TRUE(page.throughputCard()->chart()->isHidden());
}

TEST(MemoryStorageDetailView, CleanButtonOnlyWithTheCleanerAndItLaunchesIt) {
    MemoryStoragePageRig fixture;
    fixture.sample();
    MemoryStorageDetailView page(fixture.model());
    bool installed = false;
    int launches = 0;
    page.setSweepLauncher([&launches] { ++launches; });
    // The check reads installed by reference, so it answers with the current value each time the
    // page asks.
    page.setSweepInstalledCheck([&installed] { return installed; });
    page.resize(1000, 800);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.driveCard()->cleanButton()->isHidden());

    installed = true;
    // request then flush makes the page refresh now, so it asks the installed check again and
    // shows the button.
    page.refresher().request();
    page.refresher().flush();
    QCoreApplication::processEvents();
    KesraGlassButton* button = page.driveCard()->cleanButton();
    ASSERT_FALSE(button->isHidden());
    EXPECT_EQ(button->label().text, "Clean Disk in VexoSweep");
    // A real mouse click must run the launcher that was set exactly once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(launches, 1);
}

TEST(MemoryStorageDetailView, NarrowDriveTitleStacks) {
    MemoryStoragePageRig fixture;
    fixture.sample();
    MemoryStorageDetailView page(fixture.model());
    page.setSweepInstalledCheck([] { return true; });
    // The drive title row fits side by side at 900 pixels but not at 300, where it stacks.
    EXPECT_TRUE(page.driveCard()->titleRow()->wideFits(900));
    EXPECT_FALSE(page.driveCard()->titleRow()->wideFits(300));
}

TEST(MemoryStorageDetailView, GaugeCardAndVirtualPartFollowVexoMemra) {
    MemoryStoragePageRig fixture(true, /*memra=*/true);
    fixture.sample();
    // Both sibling paths point at an empty temporary directory, and the workspace is a fake, so
    // nothing on this machine is looked at.
    QTemporaryDir home;
    platform::FakeWorkspace workspace;
    VexoSuiteSiblings siblings;
    siblings.home = home.path().toStdString();
    siblings.systemApplications = home.path().toStdString();
    siblings.workspace = &workspace;
    MemoryStorageDetailView page(fixture.model());
    page.setSuiteSiblings(siblings);
    ASSERT_NE(page.gaugeCard(), nullptr);
    EXPECT_FALSE(page.sections()[1]->isHidden());
    // The summary's virtual part needs virtual space allocated as well.
    const bool hasVirtual = fixture.model().virtualMemorySummary().totalVirtualAllocatedBytes() >= 1;
    EXPECT_EQ(page.breakdownCard()->summaryLabel()->text().contains("Virtual RAM"), hasVirtual);
}

}  // namespace
}  // namespace vexo
