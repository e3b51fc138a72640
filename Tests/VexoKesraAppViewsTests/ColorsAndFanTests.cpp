/*
 * Checks the colour rules for temperatures and thermal states, and the fan icon's spin. For the
 * fan it covers the turn rate derived from RPM, the angle computed from a wall-clock date, when
 * the fan counts as turning, when its animation timer runs, and that it paints rotated. Each
 * `_data` table feeds the slot of the same name one row at a time. All angle checks measure from
 * one fixed reference date, so fans of equal speed give equal angles at equal dates.
 */
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "VexoKesraApp/Views/AnimatedFanIconView.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

using namespace vexo;
using namespace std::chrono_literals;

namespace {

const Date kReference = Date{} + 978307200s;  // 2001-01-01 00:00 UTC

}  // namespace

class ColorsAndFanTests : public QObject {
    Q_OBJECT
private slots:
    // The rows bracket each threshold from both sides: below 55 is success, 55 up to 72 cyan, 72
    // up to 88 warning, and 88 and above danger. NaN fails every comparison and lands in the
    // lowest band, while infinity lands in the highest.
    void temperatureColours_data() {
        QTest::addColumn<double>("celsius");  // NaN column value marks "absent" via the flag below
        QTest::addColumn<bool>("present");
        QTest::addColumn<QColor>("colour");
        const QColor cyan = VexoGlassTokens::accentCyan();
        // This row's celsius value is never read: present is false, so forTemperature receives an
        // empty optional and gives the secondary text colour.
        QTest::newRow("absent") << 0.0 << false << VexoGlassTokens::textSecondary();
        QTest::newRow("54.9") << 54.9 << true << VexoGlassTokens::success();
        QTest::newRow("55") << 55.0 << true << cyan;
        QTest::newRow("71.99") << 71.99 << true << cyan;
        QTest::newRow("72") << 72.0 << true << VexoGlassTokens::warning();
        QTest::newRow("87.99") << 87.99 << true << VexoGlassTokens::warning();
        QTest::newRow("88") << 88.0 << true << VexoGlassTokens::danger();
        QTest::newRow("-10") << -10.0 << true << VexoGlassTokens::success();
        QTest::newRow("NaN") << test::kNaN << true << VexoGlassTokens::success();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true << VexoGlassTokens::danger();
    }
    void temperatureColours() {
        QFETCH(double, celsius);
        QFETCH(bool, present);
        QFETCH(QColor, colour);
        const QColor got = KesraColorSemantics::forTemperature(present ? std::optional(celsius) : std::nullopt);
        // Comparing rgba() values compares only the 32-bit ARGB, so colours that QColor holds in
        // different specs still match.
        QCOMPARE(got.rgba(), colour.rgba());
    }

    void thermalStateColours() {
        QCOMPARE(KesraColorSemantics::forThermalState(SystemThermalState::nominal), VexoGlassTokens::success());
        QCOMPARE(KesraColorSemantics::forThermalState(SystemThermalState::fair).rgba(), VexoGlassTokens::accentCyan().rgba());
        QCOMPARE(KesraColorSemantics::forThermalState(SystemThermalState::serious), VexoGlassTokens::warning());
        QCOMPARE(KesraColorSemantics::forThermalState(SystemThermalState::critical), VexoGlassTokens::danger());
    }

    // The expected turns fit rpm / 2200 held between 0.35 and 3.5 turns a second. For example, 700
    // gives 0.318, raised to 0.35, and 10000 gives 4.55, cut to 3.5.
    void fanSpeedIsClamped_data() {
        QTest::addColumn<double>("rpm");
        QTest::addColumn<double>("turns");
        QTest::newRow("700: the floor") << 700.0 << 0.35;
        QTest::newRow("2200: once a second") << 2200.0 << 1.0;
        QTest::newRow("4400") << 4400.0 << 2.0;
        QTest::newRow("10000: the ceiling") << 10000.0 << 3.5;
    }
    void fanSpeedIsClamped() {
        QFETCH(double, rpm);
        QFETCH(double, turns);
        // The turn rate is compared exactly. A quarter second later the angle is turns × 360 ×
        // 0.25, taken modulo 360, so the ceiling row expects 315 degrees.
        QCOMPARE(AnimatedFanIconView::turnsPerSecond(rpm), turns);
        // The angle comes from the wall clock: a quarter second after the reference date.
        QVERIFY(qAbs(AnimatedFanIconView::angle(rpm, kReference + 250ms) - std::fmod(turns * 90.0, 360.0)) < 1e-6);
    }

    void standingFanIsStillAtZero() {
        // 100 RPM and below, zero, negative and NaN all count as standing and give angle 0 at any
        // date. Since 100.5 RPM already turns, the cut-off lies between 100 and 100.5.
        for (double rpm : {100.0, 0.0, -5.0, test::kNaN}) {
            QVERIFY(!AnimatedFanIconView::isTurning(rpm));
            QCOMPARE(AnimatedFanIconView::angle(rpm, kReference + 123456789ms), 0.0);
        }
        QVERIFY(AnimatedFanIconView::isTurning(100.5));
        // Fans of one speed turn in step: the angle depends on the date only, years later too.
        const Date later = kReference + 24h * 365 * 25 + 500ms;
        QVERIFY(qAbs(AnimatedFanIconView::angle(2200, later) - 180.0) < 1e-3);
    }

    // The timer runs only while the widget is shown and its speed counts as turning. NaN and 100
    // RPM keep it stopped, 2200 starts it, and hiding stops it even at 3000 RPM.
    void aStoppedFanStartsNoTimer() {
        AnimatedFanIconView fan(0, 16, Qt::white);
        fan.show();
        QVERIFY(!fan.isAnimating());
        fan.setRpm(test::kNaN);
        QVERIFY(!fan.isAnimating());
        fan.setRpm(2200);
        QVERIFY(fan.isAnimating());
        fan.setRpm(100);
        QVERIFY(!fan.isAnimating());
        fan.setRpm(3000);
        fan.hide();
        QVERIFY(!fan.isAnimating());  // nothing redraws while hidden
        // 1000 / 12 ≈ 83.3 ms, so the icon redraws at most 12 times a second.
        QVERIFY(AnimatedFanIconView::kFrameIntervalMilliseconds >= 1000.0 / 12);
    }

    void fanDrawsRotatedByTheWallClockAngle() {
        AnimatedFanIconView fan(2200, 32, QColor(255, 0, 0));
        fan.resize(32, 32);
        Date now = kReference;
        // The injected clock replaces the wall clock, so each render uses exactly the date held in
        // now.
        fan.setWallClock([&] { return now; });
        QImage still(32, 32, QImage::Format_ARGB32_Premultiplied);
        still.fill(Qt::transparent);
        fan.render(&still, QPoint(), QRegion(), QWidget::DrawChildren);
        now += 167ms;  // 60 degrees at one turn a second
        QImage turned(32, 32, QImage::Format_ARGB32_Premultiplied);
        turned.fill(Qt::transparent);
        fan.render(&turned, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(still != turned);
        now = kReference + 333ms;  // 120 degrees: the three blades look as at 0
        QImage full(32, 32, QImage::Format_ARGB32_Premultiplied);
        full.fill(Qt::transparent);
        fan.render(&full, QPoint(), QRegion(), QWidget::DrawChildren);
        // 333 ms at one turn a second is 119.88 degrees, not quite 120, and antialiased edges
        // shift slightly. So up to 19 pixels whose alpha moves by more than 64 are tolerated.
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) differing += qAbs(qAlpha(full.pixel(x, y)) - qAlpha(still.pixel(x, y))) > 64;
        QVERIFY2(differing < 20, qPrintable(QString::number(differing)));
    }
};

VEXO_QT_TEST(ColorsAndFanTests)
#include "ColorsAndFanTests.moc"
