/*
 * Checks the geometry of the radial gauge, bar meter, segmented bar and per-core bars. Pure
 * calculations are tested directly through static helpers: arc fraction, font sizes, fill widths,
 * piece layout, bar width and bucket. Widgets are then rendered alone into images, and sampled
 * pixels confirm that the drawing follows those numbers. The local helpers build core entries,
 * split a painted path into its bar rectangles sorted left to right, and compare doubles within a
 * small tolerance.
 */
#include <cmath>

#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/PerCoreBarsShape.hpp"
#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"
#include "VexoKesraApp/Views/SegmentedProgressBarView.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

using namespace vexo;

namespace {

// systemPercent defaults to 0, so most entries carry their whole load as user time.
CoreLoadEntry core(CoreClusterKind cluster, double user, double system = 0) {
    CoreLoadEntry entry;
    entry.cluster = cluster;
    entry.userPercent = user;
    entry.systemPercent = system;
    return entry;
}

// The separate rounded rectangles of a path, left to right.
QList<QRectF> bars(const QPainterPath& path) {
    QList<QRectF> out;
    // Each bar is its own closed subpath, so each subpath polygon's bounding box recovers one bar.
    // Sorting by left edge makes index order match position, whatever order the path was built in.
    for (const auto& polygon : path.toSubpathPolygons()) out << polygon.boundingRect();
    std::sort(out.begin(), out.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    return out;
}

// An absolute tolerance for results of floating-point arithmetic such as 13.998 or 24 × 0.7.
bool near(double a, double b) { return qAbs(a - b) < 1e-6; }

}  // namespace

class GaugesAndBarsTests : public QObject {
    Q_OBJECT
private slots:
    // The fraction is held between 0.02 and 1. An empty, negative or NaN reading still shows a
    // short arc, and 1.3 shows a full ring.
    void gaugeArcHasATwoPercentFloor_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("fraction");
        QTest::newRow("0") << 0.0 << 0.02;
        QTest::newRow("negative") << -0.5 << 0.02;
        QTest::newRow("NaN") << test::kNaN << 0.02;
        QTest::newRow("half") << 0.5 << 0.5;
        QTest::newRow("1.3") << 1.3 << 1.0;
    }
    void gaugeArcHasATwoPercentFloor() {
        QFETCH(double, progress);
        QFETCH(double, fraction);
        QCOMPARE(KesraRadialGaugeView::arcFraction(progress), fraction);
    }

    // The rows fit a value font of 0.24 × side and a label font of 0.15 × side, never below 8
    // points. Side 40 gives 9.6 and 6, raised to 8; side 100 gives 24 and 15. A NaN side also
    // yields the 8-point floor.
    void gaugeFontSizes() {
        QVERIFY(near(KesraRadialGaugeView::valueFontPoints(40), 9.6));
        QCOMPARE(KesraRadialGaugeView::labelFontPoints(40), 8.0);
        QCOMPARE(KesraRadialGaugeView::valueFontPoints(100), 24.0);
        QCOMPARE(KesraRadialGaugeView::labelFontPoints(100), 15.0);
        QCOMPARE(KesraRadialGaugeView::labelFontPoints(test::kNaN), 8.0);
        // A reading too wide shrinks, but not below 0.7 of its size.
        QCOMPARE(KesraRadialGaugeView::fittedValuePoints("42%", 24, 1000), 24.0);
        // 24 × 0.7 = 16.8, the least size a fifteen-character reading reaches when squeezed into
        // 10 points.
        QVERIFY(near(KesraRadialGaugeView::fittedValuePoints("123456789012345", 24, 10), 24 * 0.7));
    }

    void gaugeDrawsFromTwelveClockwise() {
        const QColor green(0, 255, 0);
        // The 100-point gauge hints 100 × 100. Pixel (52, 5) lies in the ring just right of twelve
        // o'clock, inside a 2 % arc of about 7 degrees.
        KesraRadialGaugeView empty({0, green, "0%", "", 100, 10});
        QCOMPARE(empty.sizeHint(), QSize(100, 100));
        const QImage atZero = test::renderAlone(empty);
        // The 2 % arc sits at twelve o'clock; three o'clock shows only the white 0.11 track.
        QCOMPARE(atZero.pixelColor(52, 5).green(), 255);
        // 0.11 × 255 rounds to 28, the track's alpha wherever no arc covers it.
        QCOMPARE(qAlpha(atZero.pixel(95, 50)), qRound(0.11 * 255));
        KesraRadialGaugeView half({0.5, green, "50%", "CPU", 100, 10});
        const QImage atHalf = test::renderAlone(half);
        // At half progress the arc runs clockwise from twelve to six, so three o'clock is filled
        // and nine o'clock still shows the track.
        QCOMPARE(atHalf.pixelColor(95, 50).green(), 255);  // three o'clock: filled
        QCOMPARE(atHalf.pixelColor(50, 95).green(), 255);  // six o'clock: the arc's end cap
        QCOMPARE(qAlpha(atHalf.pixel(5, 50)), qRound(0.11 * 255));  // nine o'clock: track
    }

    void barMeterFill_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("width");
        // The fill never gets narrower than the bar's 6-point height, so an empty or NaN progress
        // draws a round dot. 0.5 × 200 gives 100, and 1.5 is held to the full 200.
        QTest::newRow("0 %: a round dot") << 0.0 << 6.0;
        QTest::newRow("50 %") << 0.5 << 100.0;
        QTest::newRow("150 %") << 1.5 << 200.0;
        QTest::newRow("NaN") << test::kNaN << 6.0;
    }
    void barMeterFill() {
        QFETCH(double, progress);
        QFETCH(double, width);
        QCOMPARE(KesraBarMeterView::fillWidth(progress, 200, 6), width);
        KesraBarMeterView meter({progress, QColor(255, 0, 0), 6});
        const QImage image = test::renderAlone(meter, QSize(200, 6));
        // Three pixels inside the fill's end must be red. Three pixels past it must be the track
        // at 0.1 × 255, rounded to 26, checked only when the fill leaves room.
        QCOMPARE(image.pixelColor(qRound(width) - 3, 3).red(), 255);
        if (width < 200) QCOMPARE(qAlpha(image.pixel(qRound(width) + 3, 3)), qRound(0.1 * 255));
    }

    void segmentedBarDropsTinySegments() {
        // Over 200 points, a takes 100. b (0.004 × 200 = 0.8) is dropped, while c (0.82) is kept
        // and widened to 3. NaN d is dropped and e takes 40. Each kept piece starts 1.5 after the
        // previous one, so c sits at 101.5 and e at 101.5 + 3 + 1.5 = 106. Each piece records the
        // index of its source segment.
        const std::vector<SegmentedProgressBarView::Segment> segments{{"a", 0.5, Qt::red},
                                                                      {"b", 0.004, Qt::green},
                                                                      {"c", 0.0041, Qt::blue},
                                                                      {"d", test::kNaN, Qt::white},
                                                                      {"e", 0.2, Qt::cyan}};
        const auto pieces = SegmentedProgressBarView::pieces(segments, 200);
        QCOMPARE(pieces.size(), std::size_t(3));
        QCOMPARE(pieces[0].segment, std::size_t(0));
        QCOMPARE(pieces[0].width, 100.0);
        QCOMPARE(pieces[1].segment, std::size_t(2));
        QCOMPARE(pieces[1].x, 101.5);
        QCOMPARE(pieces[1].width, 3.0);
        QCOMPARE(pieces[2].segment, std::size_t(4));
        QCOMPARE(pieces[2].x, 106.0);
        QVERIFY(near(pieces[2].width, 40.0));
        SegmentedProgressBarView view(segments, 8);
        const QImage image = test::renderAlone(view, QSize(200, 8));
        QCOMPARE(image.pixelColor(50, 4).red(), 255);
        // The kept pieces end at 146, so x = 180 shows only the ground.
        QCOMPARE(qAlpha(image.pixel(180, 4)), qRound(0.08 * 255));  // the ground after the pieces
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // capsule ends
    }

    void perCoreBarWidthsAndPitch() {
        // Ten bars in 100 points with 2.5-point gaps are (100 − 9 × 2.5) / 10 = 7.75 wide and 7.75
        // + 2.5 = 10.25 apart. The background track spans the full 20-point height.
        std::vector<CoreLoadEntry> ten(10, core(CoreClusterKind::performance, 50));
        const auto tracks = bars(PerCoreBarsShape{ten, PerCoreBarBucket::background}.path(QSizeF(100, 20)));
        QCOMPARE(tracks.size(), 10);
        QVERIFY(near(tracks[0].width(), 7.75));
        QVERIFY(near(tracks[1].left() - tracks[0].left(), 10.25));
        QVERIFY(near(tracks[0].height(), 20));

        std::vector<CoreLoadEntry> many(200, core(CoreClusterKind::efficiency, 10));
        // The same rule for 200 cores gives a negative width, raised to 1.5. At a pitch of 1.5 +
        // 2.5 = 4 the bars run to 797.5 points, past the 100-point rectangle.
        QCOMPARE(PerCoreBarsShape::barWidth(200, 100), 1.5);
        const auto narrow = bars(PerCoreBarsShape{many, PerCoreBarBucket::background}.path(QSizeF(100, 20)));
        QVERIFY(near(narrow[1].left() - narrow[0].left(), 4.0));
        QVERIFY(narrow.last().right() > 100);  // overflows to the right

        // A rectangle too narrow, one too low, or an empty core list each produce an empty path
        // rather than degenerate bars.
        QVERIFY((PerCoreBarsShape{ten, PerCoreBarBucket::background}.path(QSizeF(4, 20)).isEmpty()));
        QVERIFY((PerCoreBarsShape{ten, PerCoreBarBucket::background}.path(QSizeF(100, 2)).isEmpty()));
        QVERIFY((PerCoreBarsShape{{}, PerCoreBarBucket::background}.path(QSizeF(100, 20)).isEmpty()));
    }

    // Loads of 88 and up are danger, and 70 up to 88 warning, whatever the cluster. Below 70,
    // efficiency cores are eCoreNormal and the other clusters, unified included, pCoreNormal.
    // Height is load / 100 × 20, held to 20 at the top. A zero, negative or NaN load draws a
    // 2.5-point stub.
    void perCoreBuckets_data() {
        QTest::addColumn<int>("cluster");
        QTest::addColumn<double>("load");
        QTest::addColumn<int>("bucket");
        QTest::addColumn<double>("height");  // in a 20-point rectangle
        using B = PerCoreBarBucket;
        using C = CoreClusterKind;
        QTest::newRow("87.9 warning") << int(C::performance) << 87.9 << int(B::warning) << 17.58;
        QTest::newRow("88 danger") << int(C::efficiency) << 88.0 << int(B::danger) << 17.6;
        QTest::newRow("70 warning") << int(C::efficiency) << 70.0 << int(B::warning) << 14.0;
        QTest::newRow("69.99 efficiency") << int(C::efficiency) << 69.99 << int(B::eCoreNormal) << 13.998;
        QTest::newRow("69.99 performance") << int(C::performance) << 69.99 << int(B::pCoreNormal) << 13.998;
        QTest::newRow("unified is a p-core") << int(C::unified) << 30.0 << int(B::pCoreNormal) << 6.0;
        QTest::newRow("150 danger full") << int(C::performance) << 150.0 << int(B::danger) << 20.0;
        QTest::newRow("0 stub") << int(C::efficiency) << 0.0 << int(B::eCoreNormal) << 2.5;
        QTest::newRow("NaN stub") << int(C::performance) << test::kNaN << int(B::pCoreNormal) << 2.5;
        QTest::newRow("negative stub") << int(C::performance) << -30.0 << int(B::pCoreNormal) << 2.5;
    }
    void perCoreBuckets() {
        QFETCH(int, cluster);
        QFETCH(double, load);
        QFETCH(int, bucket);
        QFETCH(double, height);
        const auto entry = core(static_cast<CoreClusterKind>(cluster), load);
        QCOMPARE(int(PerCoreBarsShape::classify(entry)), bucket);
        // Each non-background layer draws only the cores in its own bucket, so for one entry
        // exactly one layer yields a bar, and that bar is anchored to the rectangle's bottom.
        for (auto layer : allCases<PerCoreBarBucket>()) {
            if (layer == PerCoreBarBucket::background) continue;
            const auto found = bars(PerCoreBarsShape{{entry}, layer}.path(QSizeF(100, 20)));
            if (int(layer) != bucket) {
                QVERIFY(found.isEmpty());
                continue;
            }
            QCOMPARE(found.size(), 1);
            QVERIFY2(near(found[0].height(), height), qPrintable(QString::number(found[0].height())));
            QVERIFY(near(found[0].bottom(), 20));
        }
    }

    void perCoreViewDrawsEachCoreOnce() {
        PerCoreMiniBarsView view({{core(CoreClusterKind::performance, 50), core(CoreClusterKind::efficiency, 50),
                                   core(CoreClusterKind::performance, 75), core(CoreClusterKind::efficiency, 95)},
                                  QColor(0, 0, 255), QColor(0, 255, 0), 20});
        const QImage image = test::renderAlone(view, QSize(100, 20));
        // Four bars are (100 − 3 × 2.5) / 4 = 23.125 wide at a pitch of 25.625. Sampling 5 points
        // into each bar at row 18 lands inside even the half-height bars.
        const double pitch = PerCoreBarsShape::barWidth(4, 100) + 2.5;
        auto at = [&](int i, int y) { return image.pixelColor(qRound(pitch * i + 5), y); };
        // Below 70 % a bar takes its cluster's colour: the first colour passed (blue) for
        // performance, the second (green) for efficiency. 75 % and 95 % take the warning and
        // danger tokens.
        QCOMPARE(at(0, 18), QColor(0, 0, 255));
        QCOMPARE(at(1, 18), QColor(0, 255, 0));
        QCOMPARE(at(2, 18), VexoGlassTokens::warning());
        QCOMPARE(at(3, 18), VexoGlassTokens::danger());
        // Row 3 lies above the 10-point top of a 50 % bar, so it shows the track at 0.09 × 255,
        // rounded to 23.
        QCOMPARE(at(0, 3).alpha(), qRound(0.09 * 255));  // the track above a half-height bar
    }
};

VEXO_QT_TEST(GaugesAndBarsTests)
#include "GaugesAndBarsTests.moc"
