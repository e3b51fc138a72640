/*
 * Drives the studio's Blackbox timeline and Flight recorder pages as real widgets with QTest mouse
 * and key events. A ToolPageRig owns a view-model harness with a virtual work queue and clock.
 * After each action the test drains that queue and flushes the page's refresher before checking
 * the widgets. The tests show that picker, snapshot, clear, record, pick and delete actions change
 * the view model, and that the page reflects them after a flush.
 */
#include <memory>

#include <QCoreApplication>
#include <QLineEdit>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/Tools/BlackboxTimelineView.hpp"
#include "VexoKesraApp/Studio/Tools/FlightRecorderView.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"

namespace vexo {
namespace {

struct ToolPageRig {
    // Draining once after the harness is made finishes work queued while building the view model,
    // before any test acts.
    ToolPageRig() {
        harness.make();
        harness.queue->drain();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    /// One recorded sample, a second later on the virtual clock.
    void sample() {
        // Advancing the clock before sampling gives each sample its own timestamp, one second
        // apart.
        harness.queue->advance(std::chrono::seconds(1));
        model().sampleNow();
        harness.queue->drain();
    }
    test::ViewModelHarness harness;
};

TEST(ToolPages, AreTheBlackboxAndFlightTabsPages) {
    ToolPageRig fixture;
    // The factory returns a raw widget; unique_ptr owns it so the page is deleted when the test
    // ends.
    std::unique_ptr<QWidget> blackbox(KesraStudioPageFactory::make(KesraStudioTab::blackbox, fixture.model()));
    EXPECT_NE(dynamic_cast<BlackboxTimelineView*>(blackbox.get()), nullptr);
    std::unique_ptr<QWidget> flight(KesraStudioPageFactory::make(KesraStudioTab::flightRecorder, fixture.model()));
    EXPECT_NE(dynamic_cast<FlightRecorderView*>(flight.get()), nullptr);
}

TEST(BlackboxTimelineView, WindowChoiceSnapshotAndClearGoThroughTheViewModel) {
    ToolPageRig fixture;
    BlackboxTimelineView page(fixture.model());
    page.resize(1000, 700);
    page.show();
    // The flush copies view-model state into the widgets. Before any snapshot the default window
    // is picker index 4, clear is hidden and there are no minute rows.
    page.refresher().flush();
    EXPECT_EQ(page.windowPicker()->selectedIndex(), 4);
    EXPECT_FALSE(page.clearButton()->isVisibleTo(&page));
    EXPECT_EQ(page.minuteRowCount(), 0);

    // Segment 1 means a three-hour window; the model changes at once, but the picker's selection
    // only follows after the next flush.
    QTest::mouseClick(page.windowPicker(), Qt::LeftButton, {}, page.windowPicker()->segmentCenter(1));
    EXPECT_EQ(fixture.model().blackboxWindowHours(), 3);
    page.refresher().flush();
    EXPECT_EQ(page.windowPicker()->selectedIndex(), 1);

    fixture.sample();
    // The snapshot needs a recorded sample first, and its work runs on the queue, so the queue is
    // drained before flushing.
    QTest::mouseClick(page.snapshotButton(), Qt::LeftButton);
    fixture.harness.queue->drain();
    page.refresher().flush();
    EXPECT_EQ(fixture.model().blackboxRecords().size(), 1u);
    EXPECT_EQ(page.minuteRowCount(), 1);
    EXPECT_TRUE(page.clearButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.chart()->isVisibleTo(&page));  // one record: still the empty state

    QTest::mouseClick(page.clearButton(), Qt::LeftButton);  // no confirmation
    fixture.harness.queue->drain();
    page.refresher().flush();
    EXPECT_TRUE(fixture.model().blackboxRecords().empty());
    EXPECT_EQ(page.minuteRowCount(), 0);
    EXPECT_FALSE(page.clearButton()->isVisibleTo(&page));
}

TEST(FlightRecorderView, TheLabelFieldTakesAsManyCharactersAsARunKeeps) {
    ToolPageRig fixture;
    FlightRecorderView page(fixture.model());
    page.show();
    page.refresher().flush();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Inserting 150 copies leaves labelLimit.characters copies in the field. The recorded live
    // label then equals 100 copies.
    page.labelField()->insert(emoji.repeated(150));
    EXPECT_EQ(page.labelField()->text(),
              emoji.repeated(static_cast<qsizetype>(FlightRecordingRun::labelLimit.characters)));
    QTest::mouseClick(page.recordButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.model().flightLiveState().label, emoji.repeated(100).toStdString());
}

TEST(FlightRecorderView, RecordingTwoRunsAndComparingThem) {
    ToolPageRig fixture;
    FlightRecorderView page(fixture.model());
    page.resize(1000, 700);
    page.show();
    page.refresher().flush();
    EXPECT_FALSE(page.bannerCard()->isVisibleTo(&page));
    EXPECT_FALSE(page.comparisonCard()->isVisibleTo(&page));
    EXPECT_FALSE(page.clearAllButton()->isVisibleTo(&page));
    EXPECT_EQ(page.runRowCount(), 0);

    // Records one run. While recording, the banner shows, the label field is locked and the button
    // reads "Stop & Save Run". Stopping hides the banner, empties the field and unlocks it.
    const auto record = [&](const char* label, int samples) {
        page.labelField()->clear();
        QTest::keyClicks(page.labelField(), label);
        QTest::mouseClick(page.recordButton(), Qt::LeftButton);
        page.refresher().flush();
        EXPECT_TRUE(page.bannerCard()->isVisibleTo(&page));
        EXPECT_FALSE(page.labelField()->isEnabled());
        EXPECT_EQ(page.recordButton()->label().text, "Stop & Save Run");
        for (int i = 0; i < samples; ++i) fixture.sample();
        QTest::mouseClick(page.recordButton(), Qt::LeftButton);
        page.refresher().flush();
        EXPECT_FALSE(page.bannerCard()->isVisibleTo(&page));
        EXPECT_TRUE(page.labelField()->text().isEmpty());
        EXPECT_TRUE(page.labelField()->isEnabled());
    };
    // The spaces are trimmed, since the comparison heading later names this run "Debug build".
    record("  Debug build ", 4);
    record("Release build", 2);
    ASSERT_EQ(page.runRowCount(), 2);
    ASSERT_EQ(fixture.model().flightRuns().size(), 2u);
    // Newest run first: row 0 is Release build and row 1 is Debug build.
    EXPECT_EQ(fixture.model().flightRuns()[0].label, "Release build");

    // Stopping before any sample saves nothing, and still empties the field.
    QTest::keyClicks(page.labelField(), "nothing yet");
    QTest::mouseClick(page.recordButton(), Qt::LeftButton);
    QTest::mouseClick(page.recordButton(), Qt::LeftButton);
    page.refresher().flush();
    EXPECT_EQ(page.runRowCount(), 2);
    EXPECT_TRUE(page.labelField()->text().isEmpty());

    // A comparison needs both picks, so picking only A leaves the card hidden; the heading names
    // A, then B.
    QTest::mouseClick(page.pickAButton(1), Qt::LeftButton);
    EXPECT_FALSE(page.comparisonCard()->isVisibleTo(&page));
    QTest::mouseClick(page.pickBButton(0), Qt::LeftButton);
    EXPECT_TRUE(page.comparisonCard()->isVisibleTo(&page));
    EXPECT_EQ(page.comparisonHeading()->text(), "Side-by-Side Comparison: Debug build vs Release build");
    EXPECT_TRUE(page.pickAButton(1)->isActive());
    EXPECT_TRUE(page.pickBButton(0)->isActive());

    QTest::mouseClick(page.pickAButton(1), Qt::LeftButton);  // A again removes the pick
    EXPECT_FALSE(page.comparisonCard()->isVisibleTo(&page));
    QTest::mouseClick(page.pickAButton(1), Qt::LeftButton);
    EXPECT_TRUE(page.comparisonCard()->isVisibleTo(&page));

    // Row 0 holds the B pick, so deleting it clears candidate, keeps baseline and hides the
    // comparison.
    QTest::mouseClick(page.deleteButton(0), Qt::LeftButton);  // deleting B clears its pick
    page.refresher().flush();
    EXPECT_EQ(page.runRowCount(), 1);
    EXPECT_FALSE(page.picks().candidate);
    EXPECT_TRUE(page.picks().baseline);
    EXPECT_FALSE(page.comparisonCard()->isVisibleTo(&page));

    // Clearing all runs also resets both picks to their empty default.
    QTest::mouseClick(page.clearAllButton(), Qt::LeftButton);
    page.refresher().flush();
    EXPECT_EQ(page.runRowCount(), 0);
    EXPECT_EQ(page.picks(), FlightRecorderPresenter::Picks{});
}

}  // namespace
}  // namespace vexo
