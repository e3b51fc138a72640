/*
 * Checks the button styling layer: the press animation's easing curve, how a styled button's press
 * amount changes over time, and how the primary and glass styles size, round and paint a button.
 * Each slot builds its own button and hands it a style by unique_ptr. It drives the button with
 * setDown plus an emitted pressed or released signal, then reads pressAmount or renders the button
 * alone and samples pixel alpha. Time moves only when a test advances its VirtualClock, which the
 * button reads through setClock, so the animation checks never depend on wall time.
 */
#include <chrono>

#include <QFontMetricsF>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoPressAnimation.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/Design/VexoStyledButton.hpp"

using namespace vexo;
using namespace std::chrono_literals;

namespace {

// Fake time source shared with a button through setClock; a test advances now by hand, so each
// pressAmount read sees an exact elapsed time.
struct VirtualClock {
    std::chrono::steady_clock::time_point now{std::chrono::steady_clock::time_point{} + 1h};
};

}  // namespace

class ButtonStyleTests : public QObject {
    Q_OBJECT
private slots:
    // Pins both ends of the curve at 0 and 1 and checks that it rises faster than linear at the
    // midpoint. A NaN progress must give 0 rather than propagate.
    void easeOutCurve() {
        QCOMPARE(VexoPressAnimation::easeOut(0), 0.0);
        QCOMPARE(VexoPressAnimation::easeOut(1), 1.0);
        QVERIFY(VexoPressAnimation::easeOut(0.5) > 0.5);  // fast start, slow end
        QVERIFY(qAbs(VexoPressAnimation::easeOut(0.5) - 0.6847) < 1e-3);
        QCOMPARE(VexoPressAnimation::easeOut(std::nan("")), 0.0);
    }

    // Traces a full press and release on the virtual clock. The test expects 0 at the instant of
    // the press, a value strictly between 0.5 and 1 after 60 ms, and exactly 1 after 120 ms.
    void primaryPressEasesOverTwelveHundredths() {
        VirtualClock clock;
        VexoStyledButton button("Apply", std::make_unique<VexoPrimaryButtonStyle>());
        button.setClock([&] { return clock.now; });
        QCOMPARE(button.pressAmount(), 0.0);

        button.setDown(true);
        emit button.pressed();
        // Read right after emitting pressed, with no time passed, the amount must still be 0.
        QCOMPARE(button.pressAmount(), 0.0);
        clock.now += 60ms;
        const double half = button.pressAmount();
        // The half-way value must be above 0.5 because the ease-out curve front-loads progress; on
        // failure the message prints the actual value.
        QVERIFY2(half > 0.5 && half < 1.0, qPrintable(QString::number(half)));
        clock.now += 60ms;
        QCOMPARE(button.pressAmount(), 1.0);

        // Releasing half-way back starts from where the look is, not from the end.
        button.setDown(false);
        // The release starts from the amount reached, 1 here. After 30 ms it must sit strictly
        // inside (0, 1), and 150 ms after the release it must be exactly 0 again.
        emit button.released();
        clock.now += 30ms;
        const double returning = button.pressAmount();
        QVERIFY(returning > 0.0 && returning < 1.0);
        clock.now += 120ms;
        QCOMPARE(button.pressAmount(), 0.0);
    }

    // Renders the button before and after a full press, where 1 s is well past the 120 ms
    // animation, then compares alpha at the outer column and just inside it.
    void primaryPressedLookIsDimmerAndSmaller() {
        VirtualClock clock;
        VexoStyledButton button("Apply", std::make_unique<VexoPrimaryButtonStyle>());
        button.setClock([&] { return clock.now; });
        const QImage released = test::renderAlone(button);
        button.setDown(true);
        emit button.pressed();
        clock.now += 1s;
        const QImage pressed = test::renderAlone(button);

        // Column 4 at mid-height lies inside the fill. Released, its alpha is 0.96 × 255 = 244.8,
        // rounded to 245. Pressed, it must be within one of 0.82 × 255 = 209.1, rounded to 209.
        QCOMPARE(qAlpha(released.pixel(4, released.height() / 2)), qRound(0.96 * 255));
        QVERIFY(qAbs(qAlpha(pressed.pixel(4, pressed.height() / 2)) - qRound(0.82 * 255)) <= 1);
        // Scaled to 0.98 about the centre: the outermost column is left clear.
        QVERIFY(qAlpha(released.pixel(0, released.height() / 2)) > 200);
        // The shrink must leave column 0 less covered when pressed than when released.
        QVERIFY(qAlpha(pressed.pixel(0, pressed.height() / 2)) < qAlpha(released.pixel(0, released.height() / 2)));
    }

    // Runs the geometry checks once per style: the primary style, and the inactive glass style.
    void sizesCornersAndHitArea_data() {
        QTest::addColumn<bool>("primary");
        QTest::newRow("primary") << true;
        QTest::newRow("glass") << false;
    }
    void sizesCornersAndHitArea() {
        QFETCH(bool, primary);
        std::unique_ptr<VexoButtonStyle> style;
        if (primary) style = std::make_unique<VexoPrimaryButtonStyle>();
        else style = std::make_unique<VexoGlassButtonStyle>(false);
        // Expected padding as left/right and top/bottom: 14 by 7 for primary, 11 by 6 for glass.
        const QMarginsF pad = primary ? QMarginsF(14, 7, 14, 7) : QMarginsF(11, 6, 11, 6);
        const qreal radius = primary ? 9 : 8;
        const int fontPixels = 13;  // 13 points, and 12.5 points rounded to whole pixels
        QCOMPARE(style->padding(), pad);
        QCOMPARE(style->cornerRadius(), radius);
        QCOMPARE(style->font().pixelSize(), fontPixels);
        QCOMPARE(style->font().weight(), primary ? QFont::DemiBold : QFont::Medium);

        VexoStyledButton button("Open Studio", std::move(style));
        const QFontMetricsF metrics(button.labelFont());
        // The size hint is the label's advance plus the horizontal padding by the font height plus
        // the vertical padding, each rounded up with qCeil.
        QCOMPARE(button.sizeHint(), QSize(qCeil(metrics.horizontalAdvance("Open Studio") + pad.left() + pad.right()),
                                          qCeil(metrics.height() + pad.top() + pad.bottom())));
        const QImage image = test::renderAlone(button);
        QVERIFY(test::hasRoundedCorners(image, radius));

        // Sized to its hint, the button must reject the corner pixel (0, 0). It must accept the
        // top edge at mid-width and the point half a radius in from the corner, which is (5, 5)
        // for primary and (4, 4) for glass.
        button.resize(button.sizeHint());
        QVERIFY(!button.hitButton(QPoint(0, 0)));
        QVERIFY(button.hitButton(QPoint(button.width() / 2, 1)));
        QVERIFY(button.hitButton(QPoint(qRound(radius / 2), qRound(radius / 2))));
    }

    // Compares an inactive and an active glass button with the same label, sampling at mid-height.
    void glassButtonLooks() {
        VexoStyledButton inactive("Tag", std::make_unique<VexoGlassButtonStyle>(false));
        VexoStyledButton active("Tag", std::make_unique<VexoGlassButtonStyle>(true));
        const QImage a = test::renderAlone(inactive);
        const QImage b = test::renderAlone(active);
        const int mid = a.height() / 2;
        // Fill: surface2 (0.10) inactive, surface3 (0.16) active; the 1-point edge is
        // borderSubtle (0.14) or borderStrong (0.28) over the fill.
        QCOMPARE(qAlpha(a.pixel(5, mid)), qRound(0.10 * 255));
        QCOMPARE(qAlpha(b.pixel(5, mid)), qRound(0.16 * 255));
        // Column 0 carries the edge stroke over the fill, so the stronger border gives the active
        // button more alpha there.
        QVERIFY(qAlpha(b.pixel(0, mid)) > qAlpha(a.pixel(0, mid)));

        // Pressing dims the whole button to 0.78 at once, without animation.
        active.setDown(true);
        emit active.pressed();
        // Unlike the primary style, pressAmount reads 1 with no clock set and no time passed.
        QCOMPARE(active.pressAmount(), 1.0);
        const QImage pressed = test::renderAlone(active);
        // 0.16 × 0.78 × 255 ≈ 31.8, which rounds to 32, with one unit of slack.
        QVERIFY(qAbs(qAlpha(pressed.pixel(5, mid)) - qRound(0.16 * 0.78 * 255)) <= 1);
    }

    // A font set through setLabelFont must be what labelFont returns afterwards, here 20 pixels
    // replacing the style's 13.
    void labelFontWins() {
        VexoStyledButton button("X", std::make_unique<VexoGlassButtonStyle>(false));
        QFont font = button.labelFont();
        font.setPixelSize(20);
        button.setLabelFont(font);
        QCOMPARE(button.labelFont().pixelSize(), 20);
    }
};

// Hands the class to VEXO_QT_TEST; the moc include below supplies the Q_OBJECT code for this
// file's class.
VEXO_QT_TEST(ButtonStyleTests)
#include "ButtonStyleTests.moc"
