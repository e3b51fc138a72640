// The popover's widgets over a view model: which cards show in which order, and the controls
// that call the view model's commands.
#include <unistd.h>

#include <QtTest/qtestspontaneevent.h>
#include <QHideEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverView.hpp"
#include "VexoKesraApp/MenuBar/Popover/MenuBarPopoverWindow.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeaderBar.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHeroGaugesCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverHungAppsBanner.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverProcessRow.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverQuickHUDCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSegmentedPicker.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSparklineCoresCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesCard.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStrip.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverVitalsGrid.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraAppTests/AppTestSupport.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"

namespace vexo {
namespace {

/// A process that does not exist on this machine.
TopProcessEntry vanished(std::int32_t pid) {
    // The test uses pids meant to be absent from this machine, so any action on these rows finds
    // that the process is gone.
    auto entry = TopProcessEntry::make(pid, "worker" + std::to_string(pid), "", 12, 1 << 20, 1, 0, 0, 1);
    // A fixed start time, so each entry is the same on every run.
    entry.startTime = 77;
    return entry;
}

class PopoverViewTest : public ::testing::Test {
protected:
    // Builds the harness with or without memra, shapes every snapshot, then makes the view and
    // shows it.
    void make(bool memraInstalled = false) {
        harness.memraInstalled = memraInstalled;
        harness.shape = [](SystemKesraSnapshot& s) {
            // Three CPU rows, with pid 1 last, and one memory row, so the sort-picker test can
            // tell the two lists apart by their length.
            s.topCPUProcesses = {vanished(4'190'101), vanished(4'190'102), vanished(1)};
            s.topMemoryProcesses = {vanished(4'190'201)};
        };
        // make() returns the view model by reference, and the test keeps its address, which stays
        // valid while the harness lives.
        viewModel = &harness.make();
        harness.queue->drain();
        view = std::make_unique<MenuBarKesraPopoverView>(*viewModel, environment());
        // As high as it asks (a window of its own is kept to two thirds of the screen).
        view->resize(view->sizeHint());
        view->show();
        // Processing events lets the shown widgets lay out before the tests read sizes or
        // visibility.
        QCoreApplication::processEvents();
    }
    // Counters stand in for the studio and quit actions, so each test can check that exactly one
    // call came through.
    MenuBarKesraPopoverView::Environment environment() {
        MenuBarKesraPopoverView::Environment environment;
        environment.onOpenStudio = [this] { ++studioOpenings; };
        // Launches of sibling apps go through the fake suite access, which records them in
        // suite.launched.
        environment.suite = suite.access(harness.commandBus);
        environment.quit = [this] { ++quits; };
        // Rows get an empty pixmap instead of a real process icon.
        environment.processIcon = [](const TopProcessEntry&) { return QPixmap(); };
        VexoSuiteSiblings siblings;
        siblings.home = harness.dir / "home";
        siblings.systemApplications = harness.dir / "system";
        // The siblings point into the harness's directory, fake workspace and command bus, with no
        // command-line tool and a command runner that does nothing.
        siblings.cliAvailable = [](VexoSuiteApp) { return false; };
        siblings.workspace = &harness.workspace;
        siblings.commandBus = &harness.commandBus;
        siblings.execute = [](VexoSuiteCommandKind, VexoSuiteApp, VexoSuiteApp, VexoSuiteCommandBus::Completion) {};
        environment.siblings = siblings;
        return environment;
    }
    /// Publishes sibling statuses and lets the view model read them with a sample.
    void publish(std::optional<VexoHaltLiveStatus> halt, std::optional<VexoMemraLiveStatus> memra) {
        // A status that is given is stamped with the harness clock and this process's pid before
        // it is published.
        if (halt) {
            halt->timestamp = harness.now();
            halt->senderPID = static_cast<std::int32_t>(::getpid());
            harness.suiteBus.publishHaltStatus(*halt);
        }
        if (memra) {
            memra->timestamp = harness.now();
            memra->senderPID = static_cast<std::int32_t>(::getpid());
            // Only the stamped memra status goes out here, beside any halt status published above
            // it.
            harness.suiteBus.publishMemraStatus(*memra, false);
        }
        // The view model reads the published statuses only when it samples, and settle then
        // carries the result into the widgets.
        viewModel->sampleNow();
        harness.queue->drain();
        settle();
    }
    // Flushes the view's pending refresh, then processes events so that layout and visibility
    // changes take effect.
    void settle() {
        view->refreshScheduler().flush();
        QCoreApplication::processEvents();
    }
    void click(QWidget& widget, QPoint at = {}) {
        // An unset point means the widget's centre; a point of exactly (0,0) also counts as unset,
        // since QPoint's isNull is true there.
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at.isNull() ? widget.rect().center() : at);
        settle();
    }

    test::ViewModelHarness harness;
    KesraStudioViewModel* viewModel = nullptr;
    test::FakeSuiteAccess suite;
    std::unique_ptr<MenuBarKesraPopoverView> view;
    int studioOpenings = 0;
    int quits = 0;
};

TEST_F(PopoverViewTest, CardsInTheirOrderAndOnTheirConditions) {
    make();
    // 420 by 590 is the view's own size hint, since make() sizes the view to what it asks for.
    EXPECT_EQ(view->size(), QSize(420, 590));
    std::vector<QWidget*> expected{&view->heroGauges(), &view->sparklineCores(), &view->vitals(),
                                   &view->topProcesses(), &view->quickHUD()};
    EXPECT_EQ(view->visibleCards(), expected);  // no sibling: no strip, banner or quick actions

    VexoHaltLiveStatus halt;
    halt.problematicCount = 2;
    publish(halt, std::nullopt);
    // A hung-apps count with no memra puts the banner second, right after the hero gauges.
    expected.insert(expected.begin() + 1, &view->hungAppsBanner());
    EXPECT_EQ(view->visibleCards(), expected);
    EXPECT_EQ(view->hungAppsBanner().label().text(), "VexoHalt: 2 Hung");
    // The banner's open button must launch only the halt app, with nothing else recorded.
    click(view->hungAppsBanner().openButton());
    EXPECT_EQ(suite.launched, (std::vector<VexoSuiteApp>{VexoSuiteApp::vexoHalt}));
}

TEST_F(PopoverViewTest, WithVexoMemraTheStripAndAnOffloadBannerWhileOneRuns) {
    make(true);
    VexoHaltLiveStatus halt;
    halt.problematicCount = 2;
    VexoMemraLiveStatus memra;
    memra.swapTotalBytes = 4'000'000'000;
    memra.swapUsedBytes = 1'000'000'000;
    // Both statuses go out at once: a hung count and half-empty swap, 1e9 used of 4e9.
    publish(halt, memra);
    auto cards = view->visibleCards();
    ASSERT_GE(cards.size(), 2u);
    EXPECT_EQ(cards[1], &view->virtualMemoryStrip());  // never the banner with VexoMemra
    EXPECT_TRUE(view->hungAppsBanner().isHidden());
    EXPECT_EQ(view->offloadBanner(), nullptr);
    // 1e9 of 4e9 bytes is 25%, shown in decimal gigabytes.
    EXPECT_EQ(view->virtualMemoryStrip().usageText().text(), "1.00 GB / 4.00 GB (25%)");

    // A running offload at step 2 of 4 makes the view create a banner that shows that step.
    memra.offloadProgress = VexoMemraOffloadLiveProgress::make(harness.now(), true, false, 2, 4, 0.375, "Freezing",
                                                               "Donduruluyor", "", "", 1, 4, {}, "normal");
    publish(std::nullopt, memra);
    ASSERT_NE(view->offloadBanner(), nullptr);
    EXPECT_EQ(view->offloadBanner()->progress().stepIndex, 2);
    // Once the progress is cleared the banner is removed and its pointer reads null again, not
    // just hidden.
    memra.offloadProgress.reset();
    publish(std::nullopt, memra);
    EXPECT_EQ(view->offloadBanner(), nullptr);

    // "Disk Lab" asks VexoMemra, brought to the front, to open its disk lab.
    harness.workspace.running.push_back({4321, std::string("com.morvane.vexomemra"), std::string("VexoMemra")});
    click(view->virtualMemoryStrip().diskLabButton());
    // The click leaves a pending command for the memra app on the bus, which the test reads
    // without taking it off.
    const auto command =
        harness.commandBus.peekPendingCommand(VexoSuiteApp::vexoMemra, std::chrono::system_clock::now(), 600);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, VexoSuiteCommandKind::memraOpenDiskLab);
    // The running memra entry must also have been brought to the front through the workspace.
    EXPECT_FALSE(harness.workspace.activated.empty());
}

TEST_F(PopoverViewTest, HeaderChipAndPauseButton) {
    make();
    PopoverButton& chip = view->header().hudChip();
    // The default config has the HUD on, so the chip starts active.
    EXPECT_EQ(chip.title(), "HUD ON");
    EXPECT_TRUE(chip.look().isActive);
    click(chip);
    // Clicking the chip switches the HUD off in the view model's config, and the chip's title,
    // symbol and look follow.
    EXPECT_FALSE(viewModel->config().hud.isEnabled);
    EXPECT_EQ(chip.title(), "HUD OFF");
    EXPECT_EQ(chip.symbol(), "rectangle.dashed");
    EXPECT_FALSE(chip.look().isActive);

    PopoverButton& pause = view->header().pauseButton();
    EXPECT_EQ(pause.symbol(), "pause.fill");
    click(pause);
    // The pause button pauses the view model, and its symbol and tooltip turn into the resume
    // ones.
    EXPECT_TRUE(viewModel->isPaused());
    EXPECT_EQ(pause.symbol(), "play.fill");
    EXPECT_EQ(pause.toolTip(), "Resume");
}

TEST_F(PopoverViewTest, AnchorButtonsOnlyHighlightWhileTheHUDIsShownAndCallSetHUDAnchor) {
    make();
    // HUD off with a custom origin set, so the test can see that choosing an anchor both switches
    // the HUD on and clears the origin.
    viewModel->updateConfig([](KesraAppConfiguration& config) {
        config.hud.isEnabled = false;
        config.hud.anchor = HUDPositionAnchor::topLeft;
        config.hud.customOriginX = 10;
        config.hud.customOriginY = 20;
    });
    settle();
    const auto& anchors = view->quickHUD().anchors();
    // While the HUD is off no anchor is highlighted, not even topLeft, which is the one set.
    for (auto* anchor : anchors) EXPECT_EQ(anchor->look().font.weight(), QFont::Medium);
    click(*anchors[1]);  // "↖ Top-Left"
    // Picking an anchor turns the HUD on, and only then is that anchor drawn bold.
    EXPECT_TRUE(viewModel->config().hud.isEnabled);
    EXPECT_EQ(anchors[1]->look().font.weight(), QFont::Bold);
    EXPECT_EQ(anchors[1]->title(), "↖ Top-Left");
    click(*anchors[0]);
    EXPECT_EQ(viewModel->config().hud.anchor, HUDPositionAnchor::topRight);
    // Choosing a preset anchor clears the custom origin.
    EXPECT_FALSE(viewModel->config().hud.customOriginX);

    const auto& toggles = view->quickHUD().toggles();
    // The three toggles are, in order, position lock, click-through and fade on hover, and each
    // click flips its flag in the config.
    click(*toggles[0]);
    EXPECT_TRUE(viewModel->config().hud.isPositionLocked);
    EXPECT_EQ(toggles[0]->symbol(), "lock.fill");
    click(*toggles[1]);
    EXPECT_TRUE(viewModel->config().hud.isClickThrough);
    click(*toggles[2]);
    EXPECT_TRUE(viewModel->config().hud.autoFadeOnHover);
    EXPECT_TRUE(toggles[2]->look().isActive);
}

TEST_F(PopoverViewTest, TopProcessesPickerRowsAndFreezeButton) {
    make();
    auto rows = view->topProcesses().visibleRows();
    // All three CPU rows show, because three is under the popover's row limit.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name().text(), "worker4190101");
    EXPECT_TRUE(rows[0]->button().isVisibleTo(rows[0]));
    EXPECT_FALSE(rows[2]->button().isVisibleTo(rows[2]));  // pid 1 is protected

    PopoverSegmentedPicker& picker = view->topProcesses().picker();
    EXPECT_EQ(picker.selectedIndex(), 0);
    // Clicking inside the second segment's rect selects sort mode 1, and the list changes to the
    // single memory row.
    click(picker, picker.segmentRect(1).center());
    EXPECT_EQ(viewModel->popoverProcessSortMode(), 1);
    EXPECT_EQ(picker.selectedIndex(), 1);
    rows = view->topProcesses().visibleRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->name().text(), "worker4190201");

    // The freeze button goes through the view model, which finds the process gone.
    click(rows[0]->button());
    // The click ends in an error toast whose text says the process has ended.
    ASSERT_TRUE(viewModel->toastMessage());
    EXPECT_TRUE(viewModel->toastIsError());
    EXPECT_NE(viewModel->toastMessage()->find("has ended"), std::string::npos);
}

TEST_F(PopoverViewTest, FooterOpensTheStudioAndQuits) {
    make();
    click(view->footer().openStudioButton());
    EXPECT_EQ(studioOpenings, 1);
    EXPECT_EQ(view->footer().quitButton().toolTip(), "Quit VexoKesra");
    // The quit button calls the quit action once, and its tooltip names the app.
    click(view->footer().quitButton());
    EXPECT_EQ(quits, 1);
}

/// Hidden by the window system (a hide Qt reports as spontaneous, the window still open to Qt), the
/// popover closes for good: its content goes and `closed` tells, so that it never shows again
/// without what lets it close.
TEST_F(PopoverViewTest, AHideByTheWindowSystemClosesThePopoverForGood) {
    make();
    // The window builds its content through this factory each time it opens, and here it is a bare
    // widget.
    MenuBarPopoverWindow window([](QWidget* parent) -> QWidget* { return new QWidget(parent); });
    int closings = 0;
    QObject::connect(&window, &MenuBarPopoverWindow::closed, [&] { ++closings; });
    // The popover opens under a click at (600,15) on a 1280 by 720 screen area.
    window.open(std::nullopt, QPoint(600, 15), {}, QRect(0, 0, 1280, 720));
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.content(), nullptr);
    QHideEvent hidden;
    // As the window system's events arrive: sendEvent would take the mark away again.
    QSpontaneKeyEvent::setSpontaneous(&hidden);
    // Delivered through notify, the spontaneous mark stays, so the window takes the hide as the
    // window system's.
    QCoreApplication::instance()->notify(&window, &hidden);
    // The close is deferred: nothing is announced until the event loop runs again.
    EXPECT_EQ(closings, 0) << "not yet: the window system's hide is not the program's";
    QCoreApplication::processEvents();
    // After the deferred close the window is hidden, its content deleted, and closed has been sent
    // once.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.content(), nullptr);
    EXPECT_EQ(closings, 1);
}

/// Opened from a bar's click on a screen lower than the popover, its window is as high as the
/// room under the click: the header keeps the top, the footer the bottom, and the column between
/// them scrolls down to its last card.
TEST_F(PopoverViewTest, OnALowScreenTheHeaderAndFooterStayInViewAndTheColumnScrolls) {
    make();
    // Here the factory builds the real popover view, so the layout under a short window can be
    // measured.
    MenuBarPopoverWindow window(
        [this](QWidget* parent) -> QWidget* { return new MenuBarKesraPopoverView(*viewModel, environment(), parent); });
    const struct {
        QRect area;
        QPoint click;
        QRect expected;
    } cases[] = {
        {QRect(0, 0, 960, 540), QPoint(860, 15), QRect(540, 19, 420, 521)},
        {QRect(0, 0, 1280, 720), QPoint(1200, 15), QRect(860, 19, 420, 590)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.height());
        // The same window object is opened again for each case, and the hide at the end of the
        // loop returns it to a hidden state.
        window.open(std::nullopt, c.click, {}, c.area);
        QCoreApplication::processEvents();
        auto* content = dynamic_cast<MenuBarKesraPopoverView*>(window.content());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(window.geometry(), c.expected);
        // The content fills the window exactly, so header and footer are placed against the
        // window's own height.
        EXPECT_EQ(content->geometry(), window.rect());
        const QRect header = content->header().geometry();
        const QRect footer = content->footer().geometry();
        const QRect middle = content->scrollArea().geometry();
        EXPECT_EQ(header.top(), 0);
        EXPECT_GT(header.height(), 30);
        // The footer's last row is the window's last pixel row, so it is not cut off.
        EXPECT_EQ(footer.bottom(), c.expected.height() - 1);
        EXPECT_GT(footer.height(), 30);
        EXPECT_LT(header.bottom(), middle.top());
        EXPECT_LT(middle.bottom(), footer.top());
        EXPECT_TRUE(content->footer().openStudioButton().isVisible());
        EXPECT_TRUE(content->footer().quitButton().isVisible());

        // Scrolled to its end, the column shows its last card whole.
        QScrollBar& bar = *content->scrollArea().verticalScrollBar();
        // The column is taller than the room between header and footer in both cases, so there is
        // something to scroll.
        EXPECT_GT(bar.maximum(), 0);
        bar.setValue(bar.maximum());
        QCoreApplication::processEvents();
        QWidget& viewport = *content->scrollArea().viewport();
        // The last card's rect is mapped into viewport coordinates so it can be checked against
        // what the scroll area shows.
        const QRect last(content->quickHUD().mapTo(&viewport, QPoint(0, 0)), content->quickHUD().size());
        EXPECT_TRUE(viewport.rect().contains(last)) << last.y() << "+" << last.height() << " in " << viewport.height();
        window.hide();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace vexo
