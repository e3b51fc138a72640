/*
 * Tests the offload progress banner in two layers. The presenter's static functions turn a
 * VexoMemraOffloadLiveProgress record into a view model: step states, colours, counter, sizes,
 * percentage, buttons and metrics. The VexoOffloadProgressBanner widget then lays that model out
 * and wires its buttons to the host's callbacks. running() builds one baseline record, and each
 * case edits only the fields it varies, so every expected value can be traced from step 2 of 4,
 * 0.375 done, 1.5 of 4 GB and normal pressure. present also takes the language, a compact flag and
 * whether cancel and dismiss handlers exist.
 */
#include <cmath>

#include <QTest>

#include <gtest/gtest.h>

#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"

namespace vexo {
namespace {

using BannerPresenter = VexoOffloadProgressBannerPresenter;
using State = BannerPresenter::StepState;

/// A typical run in progress: step 2 of 4, 37.5 %, 1.5 of 4 GB, normal pressure.
VexoMemraOffloadLiveProgress running(const std::function<void(VexoMemraOffloadLiveProgress&)>& edit = {}) {
    VexoMemraOffloadLiveProgress progress;
    progress.isRunning = true;
    progress.stepIndex = 2;
    progress.totalSteps = 4;
    progress.fractionCompleted = 0.375;
    progress.phaseTitleEN = "Freezing idle apps";
    progress.phaseTitleTR = "Pasif uygulamalar donduruluyor";
    progress.detailEN = "Safari, Mail, Notes frozen";
    progress.detailTR = "Safari, Mail, Notes donduruldu";
    // These are decimal gigabytes: 1.5e9 and 4e9 bytes print below as 1.50 GB and 4.00 GB.
    progress.allocatedBytes = 1'500'000'000;
    progress.targetBytes = 4'000'000'000;
    progress.livePressure = "normal";
    // The edit runs last so a case can override any default above; an empty function leaves the
    // baseline as it is.
    if (edit) edit(progress);
    return progress;
}

TEST(VexoOffloadProgressBannerPresenter, StepStatesFollowTheRecordAndTheCurrentStep) {
    struct Case {
        bool completed;
        bool isRunning;
        std::int64_t step;
        std::array<State, 4> expected;
    };
    // Steps before stepIndex are done. The current step is active only while running and pending
    // otherwise, and later steps are pending. A completed summary marks all four done, with the
    // current step doneAndActive while still running. For example, not completed, not running and
    // step 3 gives done, done, pending, pending.
    const Case cases[] = {
        {true, true, 2, {State::done, State::doneAndActive, State::done, State::done}},
        {true, false, 2, {State::done, State::done, State::done, State::done}},
        {false, true, 2, {State::done, State::active, State::pending, State::pending}},
        {false, false, 2, {State::done, State::pending, State::pending, State::pending}},
        {false, false, 3, {State::done, State::done, State::pending, State::pending}},
        {false, true, 1, {State::active, State::pending, State::pending, State::pending}},
        {false, true, 4, {State::done, State::done, State::done, State::active}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "completed " << c.completed << " running " << c.isRunning << " step " << c.step);
        const auto progress = running([&](auto& p) {
            p.isCompletedSummary = c.completed;
            p.isRunning = c.isRunning;
            p.stepIndex = c.step;
        });
        // Only the step states are read, so the language and the three flags stay fixed.
        const auto model = BannerPresenter::present(progress, VexoLanguage::en, false, false, false);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(model.steps[static_cast<std::size_t>(i)].state, c.expected[static_cast<std::size_t>(i)]) << "step " << i + 1;
    }
}

TEST(VexoOffloadProgressBannerPresenter, StepsLookByTheirState) {
    // Critical pressure turns the active step to the danger tint, while done keeps success and
    // pending stays muted.
    const auto model = BannerPresenter::present(running([](auto& p) { p.livePressure = "critical"; }), VexoLanguage::en,
                                                false, false, false);
    const auto& done = model.steps[0];
    EXPECT_EQ(done.tint, VexoGlassTokens::success());
    EXPECT_DOUBLE_EQ(done.fillOpacity, 0.14);
    EXPECT_EQ(done.symbolName, "checkmark.circle.fill");
    EXPECT_TRUE(done.semibold);
    const auto& active = model.steps[1];
    EXPECT_EQ(active.tint, VexoGlassTokens::danger());
    EXPECT_DOUBLE_EQ(active.fillOpacity, 0.22);
    EXPECT_EQ(active.symbolName, "bolt.circle.fill");
    const auto& pending = model.steps[2];
    EXPECT_EQ(pending.tint, VexoGlassTokens::textMuted());
    EXPECT_DOUBLE_EQ(pending.fillOpacity, 0.06);
    EXPECT_EQ(pending.symbolName, "circle");
    EXPECT_FALSE(pending.semibold);
    // A completed record keeps the current step's stronger 0.22 fill, but in the success tint
    // instead of the pressure colour.
    const auto finished = BannerPresenter::present(running([](auto& p) { p.isCompletedSummary = true; }),
                                                   VexoLanguage::en, false, false, false);
    EXPECT_DOUBLE_EQ(finished.steps[1].fillOpacity, 0.22);
    EXPECT_EQ(finished.steps[1].tint, VexoGlassTokens::success());

    const char* en[] = {"1. Measure RAM", "2. Freeze Idle Apps", "3. Swap Wave", "4. Release & Verify"};
    const char* tr[] = {"1. Bellek Ölçümü", "2. Pasifleri Dondur", "3. Swap Dalgası", "4. İade & Sonuç"};
    const auto turkish = BannerPresenter::present(running(), VexoLanguage::tr, false, false, false);
    // Step indexes are 1-based, matching the numbers written in the titles.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(model.steps[i].title.toStdString(), en[i]);
        EXPECT_EQ(turkish.steps[i].title.toStdString(), tr[i]);
        EXPECT_EQ(model.steps[i].index, static_cast<int>(i) + 1);
    }
}

TEST(VexoOffloadProgressBannerPresenter, AccentCounterAndSizesFollowTheRun) {
    // The default accent. Pressure changes it only for exactly "critical" or "warning" in lower
    // case.
    const QColor violet(169, 139, 255);
    struct Case {
        const char* name;
        VexoMemraOffloadLiveProgress progress;
        VexoLanguage language;
        QColor accent;
        const char* counter;
        const char* sizes;
        BannerPresenter::Glyph glyph;
    };
    // Precedence shown by the cases: a completed summary gives success, DONE and the check seal
    // over any pressure. Otherwise critical gives danger and warning gives warning. The counter
    // shows stepIndex over totalSteps as given. Sizes appear only while running with a non-zero
    // target, and the activity glyph only while running, so a stopped run at step 3 shows STEP
    // 3/4, no sizes and the seal.
    const Case cases[] = {
        {"running, normal", running(), VexoLanguage::en, violet, "STEP 2/4", "1.50 GB / 4.00 GB",
         BannerPresenter::Glyph::activityIndicator},
        {"running, Turkish", running(), VexoLanguage::tr, violet, "ADIM 2/4", "1.50 GB / 4.00 GB",
         BannerPresenter::Glyph::activityIndicator},
        {"critical", running([](auto& p) { p.livePressure = "critical"; }), VexoLanguage::en, VexoGlassTokens::danger(),
         "STEP 2/4", "1.50 GB / 4.00 GB", BannerPresenter::Glyph::activityIndicator},
        {"warning", running([](auto& p) { p.livePressure = "warning"; }), VexoLanguage::en, VexoGlassTokens::warning(),
         "STEP 2/4", "1.50 GB / 4.00 GB", BannerPresenter::Glyph::activityIndicator},
        {"Critical in capitals stays violet", running([](auto& p) { p.livePressure = "Critical"; }), VexoLanguage::en,
         violet, "STEP 2/4", "1.50 GB / 4.00 GB", BannerPresenter::Glyph::activityIndicator},
        {"five steps announced", running([](auto& p) { p.totalSteps = 5; }), VexoLanguage::en, violet, "STEP 2/5",
         "1.50 GB / 4.00 GB", BannerPresenter::Glyph::activityIndicator},
        {"no target: no sizes", running([](auto& p) { p.targetBytes = 0; }), VexoLanguage::en, violet, "STEP 2/4", "",
         BannerPresenter::Glyph::activityIndicator},
        {"finished outranks critical", running([](auto& p) {
             p.isRunning = false;
             p.isCompletedSummary = true;
             p.livePressure = "critical";
         }),
         VexoLanguage::en, VexoGlassTokens::success(), "DONE", "", BannerPresenter::Glyph::checkSeal},
        {"finished, Turkish", running([](auto& p) {
             p.isRunning = false;
             p.isCompletedSummary = true;
         }),
         VexoLanguage::tr, VexoGlassTokens::success(), "TAMAMLANDI", "", BannerPresenter::Glyph::checkSeal},
        {"stopped at step 3", running([](auto& p) {
             p.isRunning = false;
             p.stepIndex = 3;
         }),
         VexoLanguage::en, violet, "STEP 3/4", "", BannerPresenter::Glyph::checkSeal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = BannerPresenter::present(c.progress, c.language, false, false, false);
        EXPECT_EQ(model.accent, c.accent);
        EXPECT_EQ(model.counter.toStdString(), c.counter);
        EXPECT_EQ(model.sizes.toStdString(), c.sizes);
        EXPECT_EQ(model.glyph, c.glyph);
    }
    // The phase title and detail come from the TR fields when the language is Turkish.
    const auto tr = BannerPresenter::present(running(), VexoLanguage::tr, false, false, false);
    EXPECT_EQ(tr.phaseTitle.toStdString(), "Pasif uygulamalar donduruluyor");
    EXPECT_EQ(tr.detail.toStdString(), "Safari, Mail, Notes donduruldu");
}

TEST(VexoOffloadProgressBannerPresenter, PercentageAndFillOfTheBar) {
    struct Case {
        double fraction;
        const char* percentage;
        double fillOn300;
    };
    // The text rounds to the nearest whole percent without clamping: 0.375 gives 38%, 0.005 gives
    // 1%, 0.004 gives 0%, 1.5 gives 150% and -0.2 gives -20%. NaN and infinity print --%. The fill
    // clamps the fraction to 0..1 of the track, but any positive fraction gets at least 6 points.
    // So 0.001 on 300 gives 6, 0.375 gives 112.5, and 0 or a negative value gives 0.
    const Case cases[] = {
        {0.375, "38%", 112.5},  {0, "0%", 0},           {0.001, "0%", 6},       {0.005, "1%", 6},
        {0.004, "0%", 6},       {1, "100%", 300},       {1.5, "150%", 300},     {-0.2, "-20%", 0},
        {test::kNaN, "--%", 0}, {test::kInf, "--%", 0}, {0.999, "100%", 299.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(BannerPresenter::percentageText(c.fraction).toStdString(), c.percentage);
        EXPECT_DOUBLE_EQ(BannerPresenter::fillWidth(c.fraction, 300), c.fillOn300);
    }
    EXPECT_DOUBLE_EQ(BannerPresenter::fillWidth(0.5, 4), 4);  // the minimum never passes the track
    // Inside present, a non-finite fraction becomes 0 for the bar as well as --% for the text.
    const auto model = BannerPresenter::present(running([&](auto& p) { p.fractionCompleted = test::kNaN; }),
                                                VexoLanguage::en, false, false, false);
    EXPECT_EQ(model.percentage, "--%");
    EXPECT_EQ(model.fraction, 0);
}

TEST(VexoOffloadProgressBannerPresenter, TheStepGridFitsColumnsOfAtLeast135Points) {
    // The boundaries fit columns of 135 points with a gap of 6 between them: 276 = 2×135 + 6 is
    // the first width for 2 columns, 417 for 3 and 558 for 4. Any narrower width, 0 and NaN give
    // one column.
    const std::pair<double, int> cases[] = {{0, 1},   {100, 1}, {135, 1}, {275, 1}, {276, 2},
                                            {417, 3}, {557, 3}, {558, 4}, {700, 5}, {std::nan(""), 1}};
    for (const auto& [width, columns] : cases) EXPECT_EQ(BannerPresenter::stepColumns(width), columns) << width;
}

TEST(VexoOffloadProgressBannerPresenter, ButtonsShowOnlyWithTheirActionsAndState) {
    struct Case {
        bool isRunning;
        bool hasCancel;
        bool hasDismiss;
        BannerPresenter::Action expected;
    };
    // A button shows only when its handler exists and the run state calls for it: cancel while
    // running, dismiss after the run. With both handlers while running, only cancel shows.
    const Case cases[] = {
        {true, false, false, BannerPresenter::Action::none}, {true, true, true, BannerPresenter::Action::cancel},
        {true, false, true, BannerPresenter::Action::none},  {false, true, true, BannerPresenter::Action::dismiss},
        {false, true, false, BannerPresenter::Action::none},
    };
    for (const auto& c : cases) {
        const auto progress = running([&](auto& p) { p.isRunning = c.isRunning; });
        EXPECT_EQ(BannerPresenter::present(progress, VexoLanguage::en, false, c.hasCancel, c.hasDismiss).action,
                  c.expected);
    }
    EXPECT_EQ(BannerPresenter::present(running(), VexoLanguage::tr, false, true, false).cancelTitle, "İptal");
}

TEST(VexoOffloadProgressBannerPresenter, TheCompactCardHasNoStepsAndTwoDetailLines) {
    const auto full = BannerPresenter::present(running(), VexoLanguage::en, false, false, false);
    const auto compact = BannerPresenter::present(running(), VexoLanguage::en, true, false, false);
    EXPECT_TRUE(full.showsSteps);
    EXPECT_FALSE(compact.showsSteps);
    // The metrics are whole constant sets, chosen by the compact flag alone.
    EXPECT_EQ(full.metrics, BannerPresenter::fullMetrics);
    EXPECT_EQ(compact.metrics, BannerPresenter::compactMetrics);
    EXPECT_EQ(compact.metrics.detailLines, 2);
    EXPECT_EQ(compact.metrics.cornerRadius, 10);
    EXPECT_EQ(full.metrics.cornerRadius, 11);
    // Clearing both details leaves an empty detail, with no fallback to either language.
    const auto silent = BannerPresenter::present(running([](auto& p) {
                                                     p.detailEN.clear();
                                                     p.detailTR.clear();
                                                 }),
                                                 VexoLanguage::en, false, false, false);
    EXPECT_TRUE(silent.detail.isEmpty());
}

TEST(VexoOffloadProgressBanner, StepsWrapOnANarrowCardAndFollowTheBarWithoutADetail) {
    // Only the English detail is cleared, which is the one shown for en.
    VexoOffloadProgressBanner banner(running([](auto& p) { p.detailEN.clear(); }), VexoLanguage::en, false);
    const auto wide = banner.geometry(640);
    EXPECT_EQ(wide.stepColumns, 4);
    ASSERT_EQ(wide.steps.size(), 4u);
    for (const auto& step : wide.steps) EXPECT_DOUBLE_EQ(step.top(), wide.steps[0].top());
    EXPECT_TRUE(wide.detailLines.isEmpty());
    // Without a detail line, the steps start one stack spacing below the bar.
    EXPECT_DOUBLE_EQ(wide.steps[0].top(), wide.bar.bottom() + BannerPresenter::fullMetrics.stackSpacing);

    // At 300 points the grid has one column, so the steps stack and the card grows. heightForWidth
    // rounds that height up.
    const auto narrow = banner.geometry(300);
    EXPECT_EQ(narrow.stepColumns, 1);
    EXPECT_GT(narrow.steps[3].top(), narrow.steps[0].top());
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_EQ(banner.heightForWidth(300), static_cast<int>(std::ceil(narrow.height)));
    // The full card's bar is 7 points tall; the compact one below is 5.
    EXPECT_DOUBLE_EQ(wide.bar.height(), 7);
}

TEST(VexoOffloadProgressBanner, TheCompactCardWrapsItsDetailOnTwoLines) {
    const auto long_ = running([](auto& p) {
        p.detailEN = "Pushed Safari, Mail, Notes, Music, Photos, Preview and Xcode to swap; waiting for the kernel to settle";
    });
    VexoOffloadProgressBanner compact(long_, VexoLanguage::en, true);
    const auto g = compact.geometry(320);
    EXPECT_TRUE(g.steps.empty());
    // The compact card allows two detail lines and ends the overflow with an ellipsis (U+2026),
    // while the full card keeps one line.
    ASSERT_EQ(g.detailLines.size(), 2);
    EXPECT_TRUE(g.detailLines[1].endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(g.bar.height(), 5);
    VexoOffloadProgressBanner full(long_, VexoLanguage::en, false);
    EXPECT_EQ(full.geometry(320).detailLines.size(), 1);
}

TEST(VexoOffloadProgressBanner, CancelAndCloseCallTheHostAndTheIndicatorTurnsWhileRunning) {
    int cancels = 0;
    int dismissals = 0;
    // Both handlers are present, so while running only cancel shows.
    VexoOffloadProgressBanner banner(running(), VexoLanguage::en, false, [&] { ++cancels; }, [&] { ++dismissals; });
    // Sized and shown so isVisible reflects the layout; the children of a widget that is not shown
    // all report false.
    banner.resize(banner.sizeHint());
    banner.show();
    EXPECT_TRUE(banner.activityIndicator()->isVisible());
    EXPECT_TRUE(banner.activityIndicator()->isTurning());
    ASSERT_TRUE(banner.cancelButton()->isVisible());
    EXPECT_FALSE(banner.dismissButton()->isVisible());
    EXPECT_EQ(banner.cancelButton()->text(), "Cancel");
    QTest::mouseClick(banner.cancelButton(), Qt::LeftButton, {}, banner.cancelButton()->rect().center());
    EXPECT_EQ(cancels, 1);

    // setProgress re-presents the same widget: the indicator hides and cancel gives way to
    // dismiss, and the earlier cancel count is not touched.
    banner.setProgress(running([](auto& p) {
        p.isRunning = false;
        p.isCompletedSummary = true;
    }));
    EXPECT_FALSE(banner.activityIndicator()->isVisible());
    EXPECT_FALSE(banner.cancelButton()->isVisible());
    ASSERT_TRUE(banner.dismissButton()->isVisible());
    auto* close = banner.dismissButton();
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(cancels, 1);

    // No handlers are passed, so neither button shows even while running.
    VexoOffloadProgressBanner bare(running(), VexoLanguage::en, true);
    bare.resize(bare.sizeHint());
    bare.show();
    EXPECT_FALSE(bare.cancelButton()->isVisible());
    EXPECT_FALSE(bare.dismissButton()->isVisible());
}

}  // namespace
}  // namespace vexo
