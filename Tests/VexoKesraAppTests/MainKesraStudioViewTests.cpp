/*
 * Drives the Studio's root view offscreen over a scripted view model from the test harness, and
 * checks how it answers changes to the model and clicks by the user. RootScene builds the root at
 * a chosen window size with a sibling lookup. Its settle() drains the harness queue, runs events,
 * flushes the root's pending refresh and runs events again. Each test changes the model or clicks
 * a widget and calls settle() before reading any widget. Live sleep child processes give suspend,
 * resume and force kill real PIDs to act on, and the force-kill alert's texts are also checked
 * directly in English and Turkish.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VexoKesraApp/Studio/KesraForceKillAlert.hpp"
#include "VexoKesraApp/Studio/KesraStudioHeaderBar.hpp"
#include "VexoKesraApp/Studio/KesraStudioNavRow.hpp"
#include "VexoKesraApp/Studio/KesraStudioSidebar.hpp"
#include "VexoKesraApp/Studio/KesraStudioStatsCapsule.hpp"
#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKesraApp/Views/KesraCapsuleLabel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraTextLine.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoToastBanner.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"
#include "VexoKit/UI/VexoLanguageMenuButton.hpp"
#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

/// The child as a sample lists it.
TopProcessEntry sampled(test::ViewModelHarness& harness, const test::SleepChild& child) {
    // Every figure is zero; only the PID, the name and the path matter to the tests that use the
    // entry.
    TopProcessEntry entry = TopProcessEntry::make(child.pid(), "sleep", "/bin/sleep", 0, 0, 0, 0, 0, 0);
    // Copies the start time that the harness's process lookup reports for the live child, so the
    // entry carries the same identity a real sample would. When the lookup finds nothing, the
    // entry keeps the start time make gave it.
    if (const auto info = harness.processes.taskInfo(child.pid())) entry.startTime = info->startTime;
    return entry;
}

// Each language fills the same four fields: title, message with the process name and PID, cancel
// text and confirm text. All four are compared as one value.
TEST(KesraForceKillAlert, TextsInEnglishAndTurkish) {
    const TopProcessEntry worker = TopProcessEntry::make(812, "worker", "", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(KesraForceKillAlert::make(worker, VexoLanguage::en),
              (KesraForceKillAlert{"Force Kill Process (SIGKILL)",
                                   "Immediately force kill worker (PID 812)? Unsaved changes in that app may be lost.",
                                   "Cancel", "Force Kill"}));
    EXPECT_EQ(KesraForceKillAlert::make(worker, VexoLanguage::tr),
              (KesraForceKillAlert{"Süreci Zorla Sonlandır (SIGKILL)",
                                   "worker (PID 812) zorla sonlandırılsın mı? Kaydedilmemiş veriler kaybolabilir.",
                                   "İptal", "Zorla Sonlandır"}));
}

/// The Studio root over a scripted view model, shown offscreen at a window's size.
struct RootScene {
    // The default 1240x790 is the wide window; the status row test contrasts it with 880x620.
    explicit RootScene(QSize size = {1240, 790}) {
        // Must come before model(), which dereferences harness.viewModel.
        harness.make();
        VexoSuiteSiblings siblings;  // no sibling's tool or bundle: the strip is empty
        // The sibling folders lie inside the harness's own directory, so a test can install a
        // sibling by creating a bundle folder there.
        siblings.home = harness.dir / "home";
        siblings.systemApplications = harness.dir / "Applications";
        siblings.workspace = &harness.workspace;
        siblings.commandBus = &harness.commandBus;
        // The callback reads memraInstalled or haltInstalled at each call, so a test may change
        // them after construction. It captures this, so the scene must stay where it was built.
        root = std::make_unique<MainKesraStudioView>(
            model(), MainKesraStudioView::Options{[this](bool memra) { return memra ? memraInstalled : haltInstalled; },
                                                  siblings});
        root->resize(size);
        root->show();
        // One settle here means every test starts from a fully refreshed, laid-out root.
        settle();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    void settle() {
        // Queued model work runs first, so the refresh the root flushes next sees the model's
        // final state and not an intermediate one.
        harness.queue->drain();
        QCoreApplication::processEvents();
        root->flushRefresh();
        QCoreApplication::processEvents();  // the layouts the refresh asked for
    }

    test::ViewModelHarness harness;
    // These defaults (memra absent, halt present) are what the sidebar test expects: memra's
    // button disabled and halt's enabled.
    bool memraInstalled = false;
    bool haltInstalled = true;
    std::unique_ptr<MainKesraStudioView> root;
};

TEST(MainKesraStudioView, TheSuiteStripKeepsItsPlaceAndShowsASiblingInstalledMeanwhileAtTheNextChange) {
    RootScene scene;
    MainKesraStudioView& root = *scene.root;
    const auto bodyTop = [&root] { return root.sidebarColumn()->mapTo(&root, QPoint(0, 0)).y(); };
    // No sibling: the strip is empty and takes no room, but it and both dividers stay.
    EXPECT_TRUE(root.quickActionsStrip()->model().isEmpty);
    EXPECT_TRUE(root.quickActionsStripSlot()->isVisibleTo(&root));
    EXPECT_EQ(root.quickActionsStripSlot()->height(), 0);
    // The +2 is the two one-pixel dividers above and below the zero-height strip slot.
    EXPECT_EQ(bodyTop(), root.headerRow()->height() + 2);

    // VexoHalt is installed while the window is open: its group comes with the next summary.
    std::filesystem::create_directories(scene.harness.dir / "home" / "Applications" / "VexoHalt.app");
    VexoMemraLiveStatus memra;
    memra.timestamp = scene.harness.now();
    memra.senderPID = static_cast<std::int32_t>(::getpid());
    memra.swapTotalBytes = 4'000'000'000;
    scene.harness.suiteBus.publishMemraStatus(memra, false);
    scene.model().sampleNow();
    scene.settle();
    std::vector<std::string> chips;
    for (const auto& chip : root.quickActionsStrip()->model().chips) chips.push_back(chip.title.toStdString());
    // Expected in this order, which is the order the strip's model lists its chips.
    EXPECT_EQ(chips, (std::vector<std::string>{"Kill Frozen", "Target Window", "Quick Kill HUD", "24h Usage"}));
    EXPECT_GT(root.quickActionsStripSlot()->height(), 0);
    // The same two dividers, one pixel each, now around a strip that has height.
    EXPECT_EQ(bodyTop(), root.headerRow()->height() + 1 + root.quickActionsStripSlot()->height() + 1);
}

TEST(MainKesraStudioView, BuildsNothingWhileTheStudioIsHidden) {
    RootScene scene;
    ASSERT_TRUE(scene.root->isContentShown());
    // While hidden, a toast is raised; the view must not build content for it.
    scene.model().setStudioWindowVisible(false);
    // The false flag marks a normal message, as the isError check after the window comes back
    // confirms.
    scene.model().showToast("Saved", false);
    scene.settle();
    EXPECT_FALSE(scene.root->isContentShown());
    // Accepts either state, because a hidden root may not have created a toast widget at all.
    EXPECT_TRUE(scene.root->toast() == nullptr || scene.root->toast()->isHidden());
    // Visible again within the toast's time: the toast is drawn.
    scene.model().setStudioWindowVisible(true);
    scene.settle();
    EXPECT_TRUE(scene.root->isContentShown());
    ASSERT_NE(scene.root->toast(), nullptr);
    EXPECT_EQ(scene.root->toast()->message(), "Saved");
    EXPECT_FALSE(scene.root->toast()->isError());
}

TEST(MainKesraStudioView, SidebarWidthFollowsTheWindowAcross1060Points) {
    RootScene scene({1060, 700});
    // At exactly 1060 wide the wide sidebar is kept; one point less drops it to 196, and narrower
    // sizes stay at 196.
    EXPECT_EQ(scene.root->sidebarColumn()->width(), 236);
    scene.root->resize(1059, 700);
    scene.settle();
    EXPECT_EQ(scene.root->sidebarColumn()->width(), 196);
    scene.root->resize(880, 620);
    scene.settle();
    EXPECT_EQ(scene.root->sidebarColumn()->width(), 196);
}

TEST(MainKesraStudioView, RowsSwitchThePageAndTheViewModelsSelectionMovesTheRow) {
    RootScene scene;
    EXPECT_EQ(scene.root->pageTab(), KesraStudioTab::overview);
    // The first half goes from a click on a row to the model; the second half goes from the model
    // to the rows.
    QTest::mouseClick(scene.root->sidebar()->row(KesraStudioTab::thermalsPower), Qt::LeftButton);
    scene.settle();
    EXPECT_EQ(scene.model().selectedTab(), KesraStudioTab::thermalsPower);
    EXPECT_EQ(scene.root->pageTab(), KesraStudioTab::thermalsPower);
    EXPECT_TRUE(scene.root->sidebar()->row(KesraStudioTab::thermalsPower)->row().isSelected);
    // A suite command opens another page without a click.
    scene.model().setSelectedTab(KesraStudioTab::memoryDisk);
    scene.settle();
    EXPECT_EQ(scene.root->pageTab(), KesraStudioTab::memoryDisk);
    EXPECT_TRUE(scene.root->sidebar()->row(KesraStudioTab::memoryDisk)->row().isSelected);
    EXPECT_FALSE(scene.root->sidebar()->row(KesraStudioTab::thermalsPower)->row().isSelected);
}

TEST(MainKesraStudioView, HeaderButtonsComeAndGoWithTheirConditionsAndActOnTheViewModel) {
    RootScene scene;
    KesraStudioHeaderBar* header = scene.root->header();
    // At the start no process is frozen, so resume is hidden; the alert and halt buttons are
    // hidden too.
    EXPECT_TRUE(header->resumeButton()->isHidden());
    EXPECT_TRUE(header->alertButton()->isHidden());
    EXPECT_TRUE(header->haltButton()->isHidden());
    EXPECT_EQ(header->hudSwitch()->label().text, "HUD Active");
    EXPECT_EQ(header->pauseButton()->toolTip(), "Pause");

    QTest::mouseClick(header->hudSwitch(), Qt::LeftButton);
    scene.settle();
    // The click acts on the model's configuration, and the switch's label and symbol are derived
    // back from it.
    EXPECT_FALSE(scene.model().config().hud.isEnabled);
    EXPECT_EQ(header->hudSwitch()->label().text, "Show HUD");
    EXPECT_EQ(header->hudSwitch()->label().symbol, "rectangle.dashed");
    EXPECT_FALSE(header->hudSwitch()->isActive());
    QTest::mouseClick(header->pauseButton(), Qt::LeftButton);
    scene.settle();
    EXPECT_TRUE(scene.model().isPaused());
    EXPECT_EQ(header->pauseButton()->label().symbol, "play.fill");
    EXPECT_EQ(header->pauseButton()->toolTip(), "Resume");

    // Three frozen processes: "Resume 3 Frozen", which resumes them all.
    test::SleepChild a;
    test::SleepChild b;
    test::SleepChild c;
    // Suspending three live children through the model gives the count shown in the resume
    // button's text.
    for (const auto* child : {&a, &b, &c}) scene.model().toggleSuspendProcess(sampled(scene.harness, *child));
    scene.settle();
    ASSERT_FALSE(header->resumeButton()->isHidden());
    EXPECT_EQ(header->resumeButton()->model().text, "Resume 3 Frozen");
    QTest::mouseClick(header->resumeButton(), Qt::LeftButton);
    scene.settle();
    // One click resumes every suspended PID, and with none left the button hides again.
    EXPECT_TRUE(scene.model().suspendedPIDs().empty());
    EXPECT_TRUE(header->resumeButton()->isHidden());
}

/// Turns the wheel over the status row (angles in eighths of a degree), or swipes a touchpad over
/// it (pixels as well).
void turnWheel(QScrollArea* row, QPoint angleDelta, QPoint pixelDelta = {}) {
    QWidget* viewport = row->viewport();
    // Aims at the viewport's centre, so the event falls inside the area a real pointer would be
    // over.
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // In Qt one notch is 120 eighths of a degree; the pixel delta stays zero unless a touchpad is
    // being modelled.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent straight to the viewport, where the scroll area takes wheel events, not to the scroll
    // area itself.
    QCoreApplication::sendEvent(viewport, &wheel);
}

TEST(MainKesraStudioView, ANarrowWindowScrollsTheStatusRowToEveryFigureAndKeepsTheBrandAndControls) {
    using Case = std::pair<QSize, VexoLanguage>;
    // Both languages at both sizes, since Turkish texts can take more room than English ones.
    for (const auto& [size, language] : {Case{{880, 620}, VexoLanguage::en}, Case{{880, 620}, VexoLanguage::tr},
                                         Case{{1240, 790}, VexoLanguage::en}, Case{{1240, 790}, VexoLanguage::tr}}) {
        SCOPED_TRACE(std::to_string(size.width()) + " " + std::string(language.rawValue()));
        RootScene scene(size);
        scene.model().setLanguage(language);
        // All five figures, and three frozen processes whose resume button takes room before them.
        scene.harness.shape = [](SystemKesraSnapshot& sample) { sample.silicon.pCoreMHz = 3204; };
        scene.model().sampleNow();
        test::SleepChild a;
        test::SleepChild b;
        test::SleepChild c;
        for (const auto* child : {&a, &b, &c}) scene.model().toggleSuspendProcess(sampled(scene.harness, *child));
        scene.settle();
        KesraStudioHeaderBar* header = scene.root->header();
        ASSERT_FALSE(header->resumeButton()->isHidden());
        const KesraStudioStatsCapsule* capsule = header->statsCapsule();
        ASSERT_EQ(capsule->stats().size(), 5U);
        // Every figure at its full size, the brand block and the controls too.
        EXPECT_EQ(capsule->size(), capsule->sizeHint());
        EXPECT_EQ(header->chipCapsule()->width(), header->chipCapsule()->sizeHint().width());
        EXPECT_EQ(header->hudSwitch()->width(), header->hudSwitch()->sizeHint().width());
        EXPECT_EQ(header->languageButton()->width(), header->languageButton()->sizeHint().width());

        // The visible row ends before the controls.
        QScrollArea* row = header->statusRow();
        QWidget* viewport = row->viewport();
        const QRect visible(viewport->mapTo(header, QPoint(0, 0)), viewport->size());
        // Strictly left of the HUD switch: the scrolling part never runs under the controls.
        EXPECT_LT(visible.right(), header->hudSwitch()->mapTo(header, QPoint(0, 0)).x());
        const auto shows = [viewport](const QWidget* item) {
            return viewport->rect().contains(QRect(item->mapTo(viewport, QPoint(0, 0)), item->size()));
        };
        // toAlignedRect rounds outward, so a figure cut by even part of a pixel does not count as
        // shown.
        const auto showsFigure = [viewport, capsule](std::size_t index) {
            const QRect figure = capsule->entryRect(index).toAlignedRect();
            return viewport->rect().contains(figure.translated(capsule->mapTo(viewport, QPoint(0, 0))));
        };
        const std::size_t last = capsule->stats().size() - 1;
        QScrollBar* bar = row->horizontalScrollBar();
        // Hidden at every size; the row scrolls only by the wheel or a swipe.
        EXPECT_FALSE(bar->isVisible());
        if (size.width() >= 1240) {
            // Room for everything: every figure in view, nothing scrolls, the wheel is left to the window.
            EXPECT_EQ(bar->maximum(), 0);
            for (std::size_t i = 0; i <= last; ++i) EXPECT_TRUE(showsFigure(i)) << i;
            // With a maximum of 0 the value cannot move, and the test expects the wheel to be left
            // to the window.
            turnWheel(row, QPoint(0, -120));
            EXPECT_EQ(bar->value(), 0);
            continue;
        }
        // Too narrow: the row starts at its first item, the last figure out of view; the wheel walks
        // it to its end, and on the way every figure stands wholly in view.
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_TRUE(shows(header->resumeButton()));
        EXPECT_FALSE(showsFigure(last));
        // Records each figure that was wholly visible at any scroll step.
        std::vector<bool> seen(last + 1, false);
        const auto look = [&] {
            for (std::size_t i = 0; i <= last; ++i) seen[i] = seen[i] || showsFigure(i);
        };
        look();
        // Capped at 40 notches, so a row that never reaches its end fails the test instead of
        // looping forever. A downward notch moves the row toward its end.
        for (int notch = 0; notch < 40 && bar->value() < bar->maximum(); ++notch) {
            turnWheel(row, QPoint(0, -120));
            look();
        }
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(showsFigure(last));
        EXPECT_EQ(seen, std::vector<bool>(last + 1, true));
        // A sideways swipe takes it back to the first item.
        for (int notch = 0; notch < 40 && bar->value() > 0; ++notch) turnWheel(row, QPoint(120, 0));
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(shows(header->resumeButton()));
        // A touchpad's pixels move it as far.
        turnWheel(row, QPoint(-40, 0), QPoint(-25, 0));
        EXPECT_EQ(bar->value(), 25);
    }
}

TEST(MainKesraStudioView, TheFeedbackButtonStandsBetweenPauseAndLanguageAndFollowsTheLanguage) {
    RootScene scene;
    KesraStudioHeaderBar* header = scene.root->header();
    VexoFeedbackButton* feedback = header->feedbackButton();
    ASSERT_NE(feedback, nullptr);
    EXPECT_TRUE(feedback->isVisibleTo(header));
    EXPECT_EQ(feedback->feedbackStyle(), VexoFeedbackButtonStyle::compactIcon);
    EXPECT_EQ(feedback->toolTip(), VexoFeedbackButton::hintText(VexoLanguage::en));
    // Left edges are compared in the header's coordinates, since the three buttons may sit in
    // different parent widgets.
    const auto leftOf = [header](const QWidget* widget) { return widget->mapTo(header, QPoint(0, 0)).x(); };
    EXPECT_LT(leftOf(header->pauseButton()), leftOf(feedback));
    EXPECT_LT(leftOf(feedback), leftOf(header->languageButton()));

    scene.model().setLanguage(VexoLanguage::tr);
    scene.settle();
    // Fetched again instead of reusing feedback, so the checks hold whether the language change
    // rebuilt the button or not.
    ASSERT_NE(header->feedbackButton(), nullptr);
    EXPECT_EQ(header->feedbackButton()->toolTip(), VexoFeedbackButton::hintText(VexoLanguage::tr));
    int feedbackButtons = 0;  // the kit's button has no meta-object of its own: count by type
    for (QObject* child : header->findChildren<QObject*>()) feedbackButtons += dynamic_cast<VexoFeedbackButton*>(child) ? 1 : 0;
    // Exactly one after the change: a rebuild must not leave a second button behind.
    EXPECT_EQ(feedbackButtons, 1);
}

TEST(MainKesraStudioView, ForceKillConfirmationCancelsOrKillsOnce) {
    RootScene scene;
    test::SleepChild child;
    const TopProcessEntry entry = sampled(scene.harness, child);

    scene.model().requestForceKill(entry);
    scene.settle();
    QMessageBox* alert = scene.root->forceKillAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Force Kill Process (SIGKILL)");
    EXPECT_EQ(alert->informativeText().toStdString(),
              "Immediately force kill sleep (PID " + std::to_string(child.pid()) +
                  ")? Unsaved changes in that app may be lost.");
    // The alert's buttons are found by object name; cancel must clear the pending request and
    // leave the child running.
    alert->findChild<QPushButton*>("cancel")->click();
    scene.settle();
    EXPECT_FALSE(scene.model().pendingForceKillProcess());
    // Signal 0 sends nothing and only checks that the PID still exists.
    EXPECT_EQ(::kill(child.pid(), 0), 0);  // alive

    // A second request after the cancel must open a fresh alert.
    scene.model().requestForceKill(entry);
    scene.settle();
    alert = scene.root->forceKillAlert();
    ASSERT_NE(alert, nullptr);
    alert->findChild<QPushButton*>("forceKill")->click();
    scene.settle();
    EXPECT_FALSE(scene.model().pendingForceKillProcess());
    EXPECT_EQ(scene.model().toastMessage(), "Force killed sleep (PID " + std::to_string(child.pid()) + ")");
    // After the kill the alert is gone and the request is cleared, so it does not come back at the
    // next settle.
    EXPECT_EQ(scene.root->forceKillAlert(), nullptr);
}

TEST(MainKesraStudioView, SidebarCardsFollowTheHUDSettingsAndTheSiblings) {
    RootScene scene;
    KesraStudioSidebar* sidebar = scene.root->sidebar();
    EXPECT_TRUE(sidebar->snapButton()->isActive());
    // Follows the scene's defaults: memra not installed, halt installed.
    EXPECT_FALSE(sidebar->memraButton()->isEnabled());
    EXPECT_TRUE(sidebar->haltButton()->isEnabled());
    // The virtual memory line may show only when the model reports some virtual memory as active.
    EXPECT_TRUE(sidebar->virtualMemoryLine()->isHidden() || scene.model().virtualMemorySummary().isAnyVirtualMemoryActive());

    // Both HUD settings change in one update; the snap and lock buttons must each follow their own
    // setting.
    scene.model().updateConfig([](KesraAppConfiguration& config) {
        config.hud.isEnabled = false;
        config.hud.isPositionLocked = true;
    });
    scene.settle();
    EXPECT_FALSE(sidebar->snapButton()->isActive());
    EXPECT_EQ(sidebar->lockButton()->label().symbol, "lock.fill");
    EXPECT_TRUE(sidebar->lockButton()->isActive());
    QTest::mouseClick(sidebar->snapButton(), Qt::LeftButton);
    scene.settle();
    EXPECT_TRUE(scene.model().config().hud.isEnabled);
    EXPECT_TRUE(sidebar->snapButton()->isActive());
    QTest::mouseClick(sidebar->lockButton(), Qt::LeftButton);
    scene.settle();
    EXPECT_EQ(sidebar->lockButton()->label().symbol, "lock.open");
    // Unlocking also raises a toast through the model.
    EXPECT_EQ(scene.model().toastMessage(), "HUD position unlocked (draggable)");

    scene.model().setLanguage(VexoLanguage::tr);
    scene.settle();
    EXPECT_EQ(sidebar->row(KesraStudioTab::overview)->row().title, "Canlı Genel Bakış");
    EXPECT_EQ(sidebar->snapButton()->label().text, "Sağ Üst");
    // Starts with English text even with Turkish selected.
    EXPECT_TRUE(sidebar->uptimeLine()->text().startsWith("Uptime: "));
}

}  // namespace
}  // namespace vexo
