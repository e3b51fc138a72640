// The small widgets the Studio's cards are made of: text that shrinks then cuts, the
// first-arrangement-that-fits container, the segmented picker and the switch.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

TEST(KesraTextLabel, ShrinksBeforeItCuts) {
    KesraTextLabel label(QStringLiteral("574 Mbps • -57 dBm (SNR 35 dB)"), KesraFontDescriptor::caption(QFont::Bold),
                         VexoGlassTokens::textPrimary());
    const int ideal = label.sizeHint().width();
    EXPECT_EQ(label.displayedText(ideal), label.text());
    EXPECT_TRUE(label.displayedText(ideal * 8 / 10).endsWith(QStringLiteral("…")));
    label.setMinimumScaleFactor(0.85);
    EXPECT_EQ(label.displayedText(ideal * 9 / 10), label.text());  // a smaller font still fits
    EXPECT_TRUE(label.displayedText(ideal / 2).endsWith(QStringLiteral("…")));
    EXPECT_LT(label.minimumSizeHint().width(), ideal);
    label.setTruncates(false);
    EXPECT_EQ(label.minimumSizeHint().width(), ideal);
}

TEST(KesraTextLabel, WrapsUpToItsLineLimit) {
    KesraTextLabel label(QStringLiteral("Detects apps currently preventing macOS idle sleep or display sleep (helps prevent "
                                        "warm-backpack battery drain)."),
                         KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary());
    const int line = label.heightForWidth(10000);
    label.setMaximumLines(0);
    EXPECT_EQ(label.heightForWidth(10000), line);
    EXPECT_GT(label.heightForWidth(120), 3 * line);
    label.setMaximumLines(2);
    EXPECT_LT(label.heightForWidth(120), 3 * line);
    EXPECT_GT(label.heightForWidth(120), line);
}

TEST(KesraViewThatFits, ShowsTheWideArrangementOnlyWhenItFits) {
    auto* wide = new QWidget();
    wide->setFixedWidth(400);
    wide->setFixedHeight(20);
    auto* narrow = new QWidget();
    narrow->setFixedHeight(50);
    KesraViewThatFits fits(wide, narrow);
    EXPECT_TRUE(fits.wideFits(400));
    EXPECT_FALSE(fits.wideFits(399));
    EXPECT_EQ(fits.heightForWidth(400), 20);
    EXPECT_EQ(fits.heightForWidth(399), 50);
    fits.resize(420, 20);
    fits.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fits.isShowingWide());
    EXPECT_TRUE(narrow->isHidden());
    fits.resize(300, 50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fits.isShowingWide());
    EXPECT_FALSE(narrow->isHidden());
    EXPECT_EQ(narrow->geometry(), QRect(0, 0, 300, 50));
}

TEST(KesraSegmentedPicker, ClicksChooseASegment) {
    KesraSegmentedPicker picker({QStringLiteral("1m"), QStringLiteral("2m"), QStringLiteral("5m"), QStringLiteral("10m")},
                                170);
    std::vector<int> chosen;
    picker.onSelect = [&](int index) { chosen.push_back(index); };
    picker.setSelectedIndex(1);
    picker.resize(picker.sizeHint());
    picker.show();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentCenter(3));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentCenter(3));  // already chosen: nothing
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentCenter(0));
    EXPECT_EQ(chosen, (std::vector<int>{3, 0}));
    EXPECT_EQ(picker.selectedIndex(), 0);
    picker.setSelectedIndex(7);  // a value no segment stands for: none selected
    EXPECT_EQ(picker.selectedIndex(), std::nullopt);
    EXPECT_EQ(picker.sizeHint(), QSize(170, KesraSegmentedPicker::kHeight));
}

TEST(KesraSwitchToggle, AClickReportsTheNewState) {
    KesraSwitchToggle toggle(QStringLiteral("Ping"), KesraFontDescriptor::caption2(), VexoGlassTokens::success());
    std::vector<bool> states;
    toggle.onToggle = [&](bool on) { states.push_back(on); };
    toggle.setOn(true);  // shown, not reported
    toggle.resize(toggle.sizeHint());
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(states, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle.isOn());
}

}  // namespace
}  // namespace vexo
