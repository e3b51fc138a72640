// The small widgets the Studio's cards are made of: text that shrinks then cuts, the
// first-arrangement-that-fits container, the segmented picker and the switch.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>

#include "VexoKesraApp/Studio/KesraStudioStatsCapsule.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLine.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {
namespace {

// Label 'ideal' is the width the text takes at full size. At 80% of it the text is cut with "…".
// With a least scale of 0.85, 90% still fits by shrinking the font, while half still cuts. Turning
// truncation off raises the least width back to the ideal one.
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
    // At a width of 10000 the text fits on one line, so this is the height of one line.
    const int line = label.heightForWidth(10000);
    label.setMaximumLines(0);
    EXPECT_EQ(label.heightForWidth(10000), line);
    // With no line limit the text at 120 points takes more than three lines.
    EXPECT_GT(label.heightForWidth(120), 3 * line);
    label.setMaximumLines(2);
    // A limit of two lines keeps the height above one line and below three.
    EXPECT_LT(label.heightForWidth(120), 3 * line);
    EXPECT_GT(label.heightForWidth(120), line);
}

TEST(KesraTextLabel, AWrappingTextIsMeasuredAgainAfterANewText) {
    KesraTextLabel label(QStringLiteral("Short note."), KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary());
    label.setMaximumLines(0);
    const int line = label.heightForWidth(120);
    // Heights for 120 and 400 are both held, and asking for one does not lose the other.
    EXPECT_EQ(label.heightForWidth(400), line);  // two widths kept side by side
    EXPECT_EQ(label.heightForWidth(120), line);
    label.setText(QStringLiteral("A much longer note that cannot stay on one line of a narrow card however it is cut, "
                                 "nor on one line of a wide card in any of the fonts a desktop may give it."));
    // After setText both widths must give new heights; keeping the old values would leave them at
    // one line.
    EXPECT_GT(label.heightForWidth(120), 2 * line);
    EXPECT_GT(label.heightForWidth(400), line);
    EXPECT_LT(label.heightForWidth(400), label.heightForWidth(120));
}

TEST(KesraTextLine, IsCutOnlyWhenItsWidthIsShortAndFollowsItsFont) {
    KesraTextLine line(VexoFonts::system(11), Qt::white);
    line.setText(QStringLiteral("Performance Cores"));
    const QSize ideal = line.sizeHint();
    line.resize(ideal);
    // At its size hint the line shows whole; at half that width it must be elided.
    EXPECT_FALSE(line.isElided());
    line.resize(ideal.width() / 2, ideal.height());
    EXPECT_TRUE(line.isElided());
    line.setFont(VexoFonts::system(22));
    // Doubling the font from 11 to 22 must grow the hint by more than half its width.
    EXPECT_GT(line.sizeHint().width(), ideal.width() * 3 / 2);
    EXPECT_GT(line.sizeHint().height(), ideal.height());
    line.setText(QString());
    // Empty text wants no width and is never elided.
    EXPECT_EQ(line.sizeHint().width(), 0);
    EXPECT_FALSE(line.isElided());
}

/// Counts the layout requests a widget's parent receives.
class LayoutRequests : public QObject {
public:
    // Number of LayoutRequest events seen since the filter was installed.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        // Returning false lets each event reach the widget as usual.
        return false;
    }
};

// Readings refresh every second: one that keeps the widget's size must only repaint it, while
// one that changes its size must still reach the layout.
TEST(KesraLiveReadings, ANewReadingOfTheSameSizeAsksForNoNewLayout) {
    using Stat = KesraStudioHeaderPresenter::Stat;
    // Builds a gauge model in which only progress, value text and diameter vary; the diameter sets
    // the gauge's size.
    const auto gauge = [](double progress, QString value, double diameter) {
        return KesraRadialGaugeView::Model{progress, Qt::green, std::move(value), QStringLiteral("CPU"), diameter, 8};
    };
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<void(QWidget*)> sameSize;
        std::function<void(QWidget*)> newSize;
    };
    // For each widget the same-size change keeps the text's character count, such as "12%" to
    // "47%", or keeps the gauge's diameter. The new-size change lengthens the text, such as "100%"
    // or "1,045.6 GB", or changes the diameter from 90 to 120.
    const std::vector<Case> cases{
        {"text label",
         [](QWidget* parent) {
             return new KesraTextLabel(QStringLiteral("12.3 GB"),
                                       KesraFontDescriptor::caption2(QFont::DemiBold,
                                                                     KesraFontDescriptor::Design::monospacedDigits),
                                       Qt::white, parent);
         },
         [](QWidget* w) { static_cast<KesraTextLabel*>(w)->setText(QStringLiteral("45.6 GB")); },
         [](QWidget* w) { static_cast<KesraTextLabel*>(w)->setText(QStringLiteral("1,045.6 GB")); }},
        {"text line",
         [](QWidget* parent) {
             auto* line = new KesraTextLine(VexoFonts::monospaced(11), Qt::white, parent);
             line->setText(QStringLiteral("12%"));
             return line;
         },
         [](QWidget* w) { static_cast<KesraTextLine*>(w)->setText(QStringLiteral("47%")); },
         [](QWidget* w) { static_cast<KesraTextLine*>(w)->setText(QStringLiteral("100%")); }},
        {"radial gauge", [&](QWidget* parent) { return new KesraRadialGaugeView(gauge(0.12, "12%", 90), parent); },
         [&](QWidget* w) { static_cast<KesraRadialGaugeView*>(w)->setModel(gauge(0.47, "47%", 90)); },
         [&](QWidget* w) { static_cast<KesraRadialGaugeView*>(w)->setModel(gauge(0.47, "47%", 120)); }},
        {"stats capsule",
         [](QWidget* parent) {
             auto* capsule = new KesraStudioStatsCapsule(parent);
             capsule->setStats({Stat{"CPU", "12%", Qt::green}, Stat{"MEM", "61%", Qt::yellow}});
             return capsule;
         },
         [](QWidget* w) {
             static_cast<KesraStudioStatsCapsule*>(w)->setStats({Stat{"CPU", "47%", Qt::green}, Stat{"MEM", "62%", Qt::yellow}});
         },
         [](QWidget* w) {
             static_cast<KesraStudioStatsCapsule*>(w)->setStats({Stat{"CPU", "100%", Qt::red}, Stat{"MEM", "62%", Qt::yellow}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        auto* layout = new QHBoxLayout(&parent);
        QWidget* widget = c.make(&parent);
        layout->addWidget(widget);
        parent.show();
        // Processing events before the filter goes in keeps the first showing's layout requests
        // out of the count.
        QCoreApplication::processEvents();
        LayoutRequests requests;
        parent.installEventFilter(&requests);
        c.sameSize(widget);
        QCoreApplication::processEvents();
        // A change of the same size may only repaint, so the parent sees no layout request.
        EXPECT_EQ(requests.count, 0);
        c.newSize(widget);
        QCoreApplication::processEvents();
        EXPECT_GT(requests.count, 0);
        // The counter is destroyed before the parent at the end of each pass, so it is detached
        // first.
        parent.removeEventFilter(&requests);
    }
}

TEST(KesraViewThatFits, ShowsTheWideArrangementOnlyWhenItFits) {
    auto* wide = new QWidget();
    wide->setFixedWidth(400);
    wide->setFixedHeight(20);
    auto* narrow = new QWidget();
    narrow->setFixedHeight(50);
    KesraViewThatFits fits(wide, narrow);
    // The wide child has a fixed width of 400, so it fits at 400 and not at 399.
    EXPECT_TRUE(fits.wideFits(400));
    EXPECT_FALSE(fits.wideFits(399));
    // Height follows the arrangement chosen for the width: 20 for the wide one, 50 for the narrow
    // one.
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
    // The narrow arrangement takes the whole 300 × 50 area.
    EXPECT_EQ(narrow->geometry(), QRect(0, 0, 300, 50));
}

TEST(KesraSegmentedPicker, ClicksChooseASegment) {
    KesraSegmentedPicker picker({QStringLiteral("1m"), QStringLiteral("2m"), QStringLiteral("5m"), QStringLiteral("10m")},
                                170);
    std::vector<int> chosen;
    // onSelect receives a segment index only when a click changes the choice.
    picker.onSelect = [&](int index) { chosen.push_back(index); };
    // Setting the index in code is not reported; chosen ends as {3, 0}, without 1.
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
    // The size hint is the width given to the constructor, 170, by the fixed kHeight.
    EXPECT_EQ(picker.sizeHint(), QSize(170, KesraSegmentedPicker::kHeight));
}

TEST(KesraSwitchToggle, AClickReportsTheNewState) {
    KesraSwitchToggle toggle(QStringLiteral("Ping"), KesraFontDescriptor::caption2(), VexoGlassTokens::success());
    std::vector<bool> states;
    toggle.onToggle = [&](bool on) { states.push_back(on); };
    // The click below turns the switch from on to off, so the one report is false.
    toggle.setOn(true);  // shown, not reported
    toggle.resize(toggle.sizeHint());
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(states, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle.isOn());
}

}  // namespace
}  // namespace vexo
