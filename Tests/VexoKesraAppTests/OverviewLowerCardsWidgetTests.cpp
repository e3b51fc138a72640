// The overview's lower cards driven through their widgets: process buttons on a real `sleep`
// child, the suite remedies through the command bus (a fake distributed centre and workspace),
// the timeline's window and collapse, and the latency probe's controls.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <thread>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QtTest>

#include <gtest/gtest.h>

#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Support/QtEventDrain.hpp"
#include "VexoKesraApp/Studio/Overview/NetworkLatencyAndTopAppsCard.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewDashboardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewHealthAdvisorView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTimelineCardView.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewTopConsumersCardView.hpp"
#include "VexoKesraApp/Studio/Overview/PowerAssertionsInspectorCard.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraAppTests/OverviewTestSupport.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using test::awaitState;
using test::processState;
using test::SleepChild;

/// Runs the event loop until `done` or thirty seconds have passed.
bool settleUntil(const std::function<bool()>& done) {
    // The steady clock bounds the wait, so a wall-clock change cannot stretch or cut it short.
    // Each pass runs pending events for at most 10 ms and then sleeps 10 ms, so a condition set by
    // a queued event is seen within about 20 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Checking `done` again means a timeout returns false, and the caller's ASSERT then fails
    // instead of the test hanging.
    return done();
}

/// The entry a sample shows for `child`, under the name it is listed with.
TopProcessEntry sampled(const SleepChild& child, std::string name) {
    // The figures are fixed so the row has something to show. 412LL << 20 is 412 × 1,048,576 =
    // 432,013,312.
    auto entry = TopProcessEntry::make(child.pid(), std::move(name), "/usr/bin/sleep", 142.6, 412LL << 20, 1, 0, 0, 61);
    platform::LinuxProcessTable table;
    // The start time is read from the live process table for the child's pid. If the table has no
    // entry, the start time stays 0.
    const auto info = table.taskInfo(child.pid());
    entry.startTime = info ? info->startTime : 0;
    return entry;
}

/// A page over a view model whose samples list `entry` first among the busiest processes, as a
/// sleep blocker and as a network app.
struct LowerCardsPageRig {
    // `harness.shape` is set before `prepare` runs, so `prepare` can replace it, as the health
    // advisor test does. `make` and the first drain then come before the page is built, so the
    // page starts from an applied sample.
    explicit LowerCardsPageRig(std::optional<TopProcessEntry> entry = std::nullopt,
                               const std::function<void(test::ViewModelHarness&)>& prepare = {}) {
        // The entry is captured by value, so every later sample lists the same process. Each
        // sample gets a latency snapshot aimed at 127.0.0.1. Without an entry, the process lists
        // stay as the sample has them.
        harness.shape = [entry](SystemKesraSnapshot& sample) {
            sample.networkLatency = NetworkLatencySnapshot{};
            sample.networkLatency.targetHost = "127.0.0.1";
            if (!entry) return;
            sample.topCPUProcesses = {*entry};
            // The sleep assertion and the network row use the entry's own pid and name. That gives
            // the assertions and network cards a row for the same process as the top-consumers
            // card.
            sample.powerAssertions = {{"blocker", entry->pid, entry->name, "PreventUserIdleSystemSleep", "Encoding", true,
                                       false, 75.0}};
            sample.topNetworkProcesses = {ProcessNetworkEntry::make(entry->pid, entry->name, 1000, 10, 1, 1)};
        };
        if (prepare) prepare(harness);
        harness.make();
        harness.queue->drain();
        page = std::make_unique<OverviewDashboardView>(model());
        // The page reads time from the harness's steady clock, so advancing the queue also moves
        // what the page considers now.
        page->setClock([this] { return harness.steadyNow(); });
        page->setSiblings(siblings.make());
        page->resize(1003, 3000);
        page->show();
        // Draining after `show` lets layout and show events run before a test queries widget
        // geometry or visibility.
        test::drainEvents();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    /// The effects of a command: its immediate sample applied, the page refreshed.
    void apply() {
        // Draining the queue applies the sample the command caused; draining events then lets the
        // page refresh from it.
        harness.queue->drain();
        test::drainEvents();
    }
    test::ViewModelHarness harness;
    test::OverviewSiblings siblings;
    std::unique_ptr<OverviewDashboardView> page;
};

TEST(OverviewTopConsumersCard, FreezesAndResumesARealProcessThroughItsButtons) {
    SleepChild child;
    ASSERT_GT(child.pid(), 0);
    // The row lists the sleep child as "ffmpeg", so the toasts name "ffmpeg" even though the
    // process runs `sleep`.
    LowerCardsPageRig fixture(sampled(child, "ffmpeg"));
    auto rows = fixture.page->topConsumers()->shownRows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->row()->entry.pid, child.pid());
    EXPECT_EQ(rows[0]->frozenBadge(), nullptr);
    EXPECT_EQ(rows[0]->freezeButton()->model().symbolName, "pause.fill");

    QTest::mouseClick(rows[0]->freezeButton(), Qt::LeftButton);
    // The freeze click sends SIGSTOP; `awaitState` waits for the child's state to become 'T'
    // (stopped).
    EXPECT_TRUE(awaitState(child.pid(), 'T', true)) << processState(child.pid());
    EXPECT_EQ(fixture.model().suspendedPIDs(), std::set<std::int32_t>{child.pid()});
    EXPECT_EQ(fixture.model().toastMessage(), "Paused ffmpeg (SIGSTOP) — CPU/heat dropped");
    // The badge and the button symbol only change after the page refreshes, so the rows are read
    // again after `apply`.
    fixture.apply();
    rows = fixture.page->topConsumers()->shownRows();
    ASSERT_NE(rows[0]->frozenBadge(), nullptr);
    EXPECT_EQ(rows[0]->frozenBadge()->text(), "FROZEN (SIGSTOP)");
    EXPECT_EQ(rows[0]->freezeButton()->model().symbolName, "play.fill");
    EXPECT_EQ(rows[0]->freezeButton()->toolTip(), "Resume (SIGCONT)");
    // The other cards that list the process show it frozen too.
    EXPECT_EQ(fixture.page->networkCard()->freezeButton(0)->model().symbolName, "play.fill");
    EXPECT_EQ(fixture.page->assertionsCard()->freezeButton(0)->model().symbolName, "play.fill");

    // The same button now resumes with SIGCONT. The suspended set empties and the child leaves the
    // stopped state.
    QTest::mouseClick(rows[0]->freezeButton(), Qt::LeftButton);
    EXPECT_TRUE(awaitState(child.pid(), 'T', false)) << processState(child.pid());
    EXPECT_TRUE(fixture.model().suspendedPIDs().empty());
    EXPECT_EQ(fixture.model().toastMessage(), "Resumed ffmpeg (SIGCONT)");
    fixture.apply();
    EXPECT_EQ(fixture.page->topConsumers()->shownRows()[0]->frozenBadge(), nullptr);

    // A secondary click opens the process menu for the row's process.
    auto* row = fixture.page->topConsumers()->shownRows()[0];
    // The event is sent synchronously at a point inside the row, with its global position mapped
    // from that local point.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), row->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(row, &menuEvent);
    // The menu is looked up as a descendant of the page, and its first action is the freeze
    // action.
    auto* menu = fixture.page->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().front()->text().contains(QStringLiteral("Freeze")));
    menu->close();

    // Force kill only asks; the Studio's confirmation sends the signal.
    QTest::mouseClick(fixture.page->topConsumers()->shownRows()[0]->killButton(), Qt::LeftButton);
    // The kill button only records a pending force kill in the view model. The child not being a
    // zombie shows that no signal ended it.
    ASSERT_TRUE(fixture.model().pendingForceKillProcess());
    EXPECT_EQ(fixture.model().pendingForceKillProcess()->pid, child.pid());
    EXPECT_NE(processState(child.pid()), 'Z');
}

TEST(OverviewTopConsumersCard, ProtectedProcessesGetTheBlankAndTheSortPickerWrites) {
    LowerCardsPageRig fixture;
    // The shape is replaced after construction, and `sampleNow` brings in a sample built by the
    // new shape. Pid 1 and the test process's own pid are the rows expected to be protected.
    fixture.harness.shape = [](SystemKesraSnapshot& sample) {
        sample.topCPUProcesses = {TopProcessEntry::make(1, "systemd", "", 1, 1, 1, 0, 0, 0),
                                  TopProcessEntry::make(static_cast<std::int32_t>(::getpid()), "tests", "", 1, 1, 1, 0, 0, 0)};
    };
    fixture.model().sampleNow();
    fixture.apply();
    const auto rows = fixture.page->topConsumers()->shownRows();
    ASSERT_EQ(rows.size(), 2u);
    for (auto* row : rows) {
        // Both protected rows hide their freeze and kill buttons, and a 52-pixel spacer is shown
        // in their place.
        EXPECT_TRUE(row->freezeButton()->isHidden());
        EXPECT_TRUE(row->killButton()->isHidden());
        EXPECT_FALSE(row->protectedSpacer()->isHidden());
        EXPECT_EQ(row->protectedSpacer()->width(), 52);
    }
    auto* picker = fixture.page->topConsumers()->sortPicker();
    // A click at segment 2's centre writes sort mode 2 straight into the view model. Only after
    // the refresh does the card show its empty text under that mode.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentCenter(2));
    EXPECT_EQ(fixture.model().overviewProcessSortMode(), 2);
    fixture.apply();
    EXPECT_EQ(fixture.page->topConsumers()->emptyText()->text(), "Sampling processes…");
}

TEST(PowerAssertionsInspectorCard, QuitEndsTheHoldingProcess) {
    SleepChild child;
    LowerCardsPageRig fixture(sampled(child, "ffmpeg"));
    auto* quit = fixture.page->assertionsCard()->quitButton(0);
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(quit, Qt::LeftButton);
    // `wait` blocks until the child ends; the status must show it was killed by SIGTERM, the
    // signal the quit button sends.
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(fixture.model().toastMessage(), "Sent Quit (SIGTERM) to ffmpeg");
}

TEST(OverviewHealthAdvisorCard, SuiteRemedyEndsInOneToastForSuccessAndFailure) {
    // HOME points at an empty directory, so the lookup for an installed sibling finds nothing
    // there.
    test::TempDir home;  // no sibling installed in its Applications folder
    test::ScopedEnv homeVariable("HOME", home.path().string());
    LowerCardsPageRig fixture(std::nullopt, [](test::ViewModelHarness& harness) {
        harness.memraInstalled = true;
        // Warning memory pressure is what yields the advisor's single "Free RAM" remedy.
        harness.shape = [](SystemKesraSnapshot& sample) { sample.memory.pressureLevel = MemoryPressureLevel::warning; };
    });
    auto& model = fixture.model();
    auto* advisor = fixture.page->healthAdvisor();
    ASSERT_TRUE(advisor->model());
    ASSERT_EQ(advisor->model()->buttons.size(), 1u);
    EXPECT_EQ(advisor->button(0)->model().text, "Free RAM");

    // VexoMemra runs: the command is handed over as a file and a wake-up; a success toast.
    fixture.harness.workspace.running = {{4242, std::string("com.morvane.vexomemra"), std::string("VexoMemra")}};
    QTest::mouseClick(advisor->button(0), Qt::LeftButton);
    // The remedy finishes asynchronously, so the test runs the event loop until a toast appears.
    ASSERT_TRUE(settleUntil([&] { return model.toastMessage().has_value(); }));
    EXPECT_EQ(model.toastMessage(), "Sent memraSmartOffload silently to running VexoMemra.");
    EXPECT_FALSE(model.toastIsError());
    EXPECT_TRUE(std::filesystem::exists(fixture.harness.commandBus.pendingFile(VexoSuiteApp::vexoMemra)));

    // Neither running nor installed: the failure is an error toast with its reason.
    fixture.harness.workspace.running.clear();
    // With nothing running and the HOME folder empty, the same button now fails.
    QTest::mouseClick(advisor->button(0), Qt::LeftButton);
    // The wait is on the error flag, not on any toast, because the success toast from the first
    // click is still showing.
    ASSERT_TRUE(settleUntil([&] { return model.toastIsError(); }));
    EXPECT_EQ(model.toastMessage(), "VexoMemra CLI not found and app is not running in background.");
    EXPECT_TRUE(model.toastIsError());
}

TEST(OverviewTimelineCard, WindowPickerAndCollapseButtonWriteTheViewModel) {
    LowerCardsPageRig fixture;
    // Five samples a second apart give the timeline history to draw.
    for (int i = 0; i < 5; ++i) {
        fixture.model().sampleNow();
        fixture.harness.queue->advance(std::chrono::seconds(1));
    }
    fixture.apply();
    auto* timeline = fixture.page->timeline();
    EXPECT_TRUE(timeline->header()->isShowingWide());
    auto* picker = timeline->windowPicker();
    EXPECT_EQ(picker->selectedIndex(), 1);  // 120 s
    // Segment 3 is the 600-second window. The view model updates at once, but the picker only
    // shows the change after the refresh.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentCenter(3));
    EXPECT_EQ(fixture.model().chartWindowSeconds(), 600);
    fixture.apply();
    EXPECT_EQ(timeline->windowPicker()->selectedIndex(), 3);

    EXPECT_TRUE(timeline->chart()->isVisible());
    // The collapse button writes `collapseHeavyCharts` to the config. After the refresh the chart
    // and window picker hide, and the summary and an active "Show Chart" button appear.
    QTest::mouseClick(timeline->collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(fixture.model().config().collapseHeavyCharts);
    fixture.apply();
    EXPECT_FALSE(timeline->chart()->isVisible());
    EXPECT_TRUE(timeline->collapsedSummary()->isVisible());
    EXPECT_TRUE(timeline->windowPicker()->isHidden());
    EXPECT_EQ(timeline->collapseButton()->model().text, "Show Chart");
    EXPECT_TRUE(timeline->collapseButton()->model().isActive);
    // The save is debounced, so the config file only holds the flag after the queue advances a
    // second.
    fixture.harness.queue->advance(std::chrono::seconds(1));  // the debounced save
    EXPECT_TRUE(KesraConfigStore(fixture.harness.configFile()).load().collapseHeavyCharts);
}

TEST(NetworkLatencyCard, TargetPickerAndPingSwitchWriteTheProbeSettings) {
    LowerCardsPageRig fixture;
    fixture.model().updateConfig([](KesraAppConfiguration& config) { config.networkMonitor = {false, "127.0.0.1"}; });
    fixture.apply();
    auto* card = fixture.page->networkCard();
    EXPECT_EQ(card->targetPicker()->selectedIndex(), std::nullopt);
    EXPECT_FALSE(card->pingSwitch()->isOn());
    // Segment 2 writes `pingTargets[2]` as the ping host at once; the picker only shows it as
    // selected after `apply`.
    QTest::mouseClick(card->targetPicker(), Qt::LeftButton, {}, card->targetPicker()->segmentCenter(2));
    EXPECT_EQ(fixture.model().config().networkMonitor.pingTargetHost,
              NetworkLatencyAndTopAppsPresenter::pingTargets[2]);
    // Nothing is probed here: the samples are scripted. Switch the probe on and off again.
    QTest::mouseClick(card->pingSwitch(), Qt::LeftButton);
    EXPECT_TRUE(fixture.model().config().networkMonitor.pingEnabled);
    // The switch toggles on each click: the first enables ping and the second disables it again.
    QTest::mouseClick(card->pingSwitch(), Qt::LeftButton);
    EXPECT_FALSE(fixture.model().config().networkMonitor.pingEnabled);
    fixture.apply();
    EXPECT_EQ(card->targetPicker()->selectedIndex(), 2);
}

}  // namespace
}  // namespace vexo
