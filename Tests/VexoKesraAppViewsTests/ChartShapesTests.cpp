/*
 * Checks the chart drawing pieces: the paths the sparkline line, area and grid shapes build for
 * given values and sizes, the multi-series chart's scale top, and pixels of rendered chart and
 * sparkline views. Two helpers draw the same line or area either in one go or through strokeInRuns
 * and fillUnderLineInBands. The last two tests compare those images pixel by pixel, bounding both
 * how many pixels differ and by how much.
 */
#include <algorithm>
#include <cmath>

#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKesraApp/Views/KesraChartGridShape.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraSparklineAreaShape.hpp"
#include "VexoKesraApp/Views/KesraSparklineLineShape.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/KesraStrokeRuns.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"

using namespace vexo;

namespace {

// Lists every path element's point in order, so a path compares by its exact vertices; for lines
// and moves these are the points themselves.
QList<QPointF> points(const QPainterPath& path) {
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i) out << QPointF(path.elementAt(i));
    return out;
}

/// A wavy chart line of 60 points across 600 × 80, drawn whole or in runs onto a clear image.
QImage strokedLine(const QPen& pen, bool inRuns) {
    // 60 points 10 apart from x 0 to 590, with y at 40 ± 30, so the line stays inside the
    // 80-pixel-high image.
    QPainterPath line(QPointF(0, 40));
    for (int i = 1; i < 60; ++i) line.lineTo(i * 10.0, 40 + 30 * std::sin(i / 4.0));
    // Cleared to transparent, so each pixel's alpha is the stroke's or the fill's coverage alone.
    QImage image(600, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (inRuns)
        strokeInRuns(painter, line, pen);
    else
        painter.strokePath(line, pen);
    return image;
}

/// The area under `line` filled whole or in bands onto a clear 600 × 80 image, under `transform`,
/// with the charts' fading gradient.
QImage filledArea(const QPainterPath& line, const QTransform& transform, bool inBands) {
    QImage image(600, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    // The gradient runs from y 0 to 60 in the painter's transformed coordinates, fading from alpha
    // 200 to 8 down to the floor the area closes on.
    QLinearGradient fill(0, 0, 0, 60);
    fill.setColorAt(0, QColor(64, 224, 160, 200));
    fill.setColorAt(1, QColor(64, 224, 160, 8));
    if (inBands) {
        fillUnderLineInBands(painter, line, 60, fill);
    } else {
        // The reference: the line, then straight down to y 60 at its last x, across to its first
        // x, and closed.
        QPainterPath area = line;
        area.lineTo(line.currentPosition().x(), 60);
        area.lineTo(line.elementAt(0).x, 60);
        area.closeSubpath();
        painter.fillPath(area, fill);
    }
    return image;
}

}  // namespace

class ChartShapesTests : public QObject {
    Q_OBJECT
private slots:
    // In 100 x 42 the expected points keep 1 pixel top and bottom: y = 41 - 40 × (v - min) / (max
    // - min), so 50 gives 21. x spreads the values evenly over the width: 0, 50, 100.
    void sparklineLineFollowsThePointFormula_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("minValue");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("0, 50, 100 in 100 x 42") << QList<double>{0, 50, 100} << 0.0 << 100.0
                                                << QList<QPointF>{{0, 41}, {50, 21}, {100, 1}};
        QTest::newRow("clamped outside the scale") << QList<double>{-20, 140} << 0.0 << 100.0
                                                   << QList<QPointF>{{0, 41}, {100, 1}};
        // A NaN value is expected on the bottom line, y 41, like the minimum.
        QTest::newRow("not a number on the bottom line")
            << QList<double>{test::kNaN, 100} << 0.0 << 100.0 << QList<QPointF>{{0, 41}, {100, 1}};
        // With min = max the range is taken as 0.001: 5.0005 is half of it (y 21), and 5.002 is
        // twice it and clamps to the top (y 1).
        QTest::newRow("min = max: range 0.001") << QList<double>{5, 5.0005, 5.002} << 5.0 << 5.0
                                                << QList<QPointF>{{0, 41}, {50, 21}, {100, 1}};
        // Max below min also falls back to a 0.001 range above min 10: 4 clamps to the bottom,
        // 10.5 to the top.
        QTest::newRow("max below min: range 0.001") << QList<double>{4, 10.5} << 10.0 << 2.0
                                                    << QList<QPointF>{{0, 41}, {100, 1}};
    }
    void sparklineLineFollowsThePointFormula() {
        QFETCH(QList<double>, values);
        QFETCH(double, minValue);
        QFETCH(double, maxValue);
        QFETCH(QList<QPointF>, expected);
        const KesraSparklineLineShape line{{values.begin(), values.end()}, minValue, maxValue};
        const auto got = points(line.path(QSizeF(100, 42)));
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            // x must match to 1e-6; y only to 1e-3, since its expected values come from the
            // rounded formula.
            QVERIFY2(qAbs(got[i].x() - expected[i].x()) < 1e-6 && qAbs(got[i].y() - expected[i].y()) < 1e-3,
                     qPrintable(QString("%1: %2,%3").arg(i).arg(got[i].x()).arg(got[i].y())));
        }
    }

    // Each row lacks one thing: two values, more than 2 pixels of width or height, or a finite
    // minimum.
    void nothingIsDrawnWithoutTwoSamplesOrRoom_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("minValue");
        QTest::newRow("empty") << QList<double>{} << QSizeF(100, 42) << 0.0;
        QTest::newRow("one value") << QList<double>{50} << QSizeF(100, 42) << 0.0;
        QTest::newRow("2 wide") << QList<double>{1, 2} << QSizeF(2, 42) << 0.0;
        QTest::newRow("2 high") << QList<double>{1, 2} << QSizeF(100, 2) << 0.0;
        QTest::newRow("scale not finite") << QList<double>{1, 2} << QSizeF(100, 42) << test::kNaN;
        QTest::newRow("scale infinite") << QList<double>{1, 2} << QSizeF(100, 42) << -test::kInf;
    }
    void nothingIsDrawnWithoutTwoSamplesOrRoom() {
        QFETCH(QList<double>, values);
        QFETCH(QSizeF, size);
        QFETCH(double, minValue);
        const std::vector<double> list(values.begin(), values.end());
        // The maximum is 100 in every row, so only the fetched field can be what empties both
        // paths.
        QVERIFY((KesraSparklineLineShape{list, minValue, 100}.path(size).isEmpty()));
        QVERIFY((KesraSparklineAreaShape{list, minValue, 100}.path(size).isEmpty()));
    }

    void areaClosesAlongTheBottomEdge() {
        const auto area = points(KesraSparklineAreaShape{{0, 50, 100}, 0, 100}.path(QSizeF(100, 42)));
        QCOMPARE(area.size(), 6);  // three points, two corners, the closing segment
        // The corners sit on the full height, 42, not on the line's 41 floor: bottom right first,
        // then bottom left.
        QCOMPARE(area[3], QPointF(100, 42));
        QCOMPARE(area[4], QPointF(0, 42));
        QCOMPARE(area[5], area[0]);
    }

    void gridHasThreeLinesAboveTenPoints() {
        // 200 x 40 gives lines at a quarter, half and three quarters of the height, from the
        // bottom up, each spanning the full width.
        const auto grid = KesraChartGridShape{}.path(QSizeF(200, 40));
        QCOMPARE(points(grid), (QList<QPointF>{{0, 30}, {200, 30}, {0, 20}, {200, 20}, {0, 10}, {200, 10}}));
        // A width or a height of exactly 10 gives no grid; just over 10 in both does.
        QVERIFY(KesraChartGridShape{}.path(QSizeF(10, 40)).isEmpty());
        QVERIFY(KesraChartGridShape{}.path(QSizeF(200, 10)).isEmpty());
        QVERIFY(!KesraChartGridShape{}.path(QSizeF(10.5, 10.5)).isEmpty());
    }

    void chartScaleTop_data() {
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<double>("top");
        // The expected top is 1 for anything below 1 or not finite, and the maximum itself
        // otherwise, as 200 shows.
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("below 1") << 0.4 << 1.0;
        QTest::newRow("negative") << -5.0 << 1.0;
        QTest::newRow("200") << 200.0 << 200.0;
        QTest::newRow("NaN") << test::kNaN << 1.0;
        QTest::newRow("infinity") << test::kInf << 1.0;
    }
    void chartScaleTop() {
        QFETCH(double, maxValue);
        QFETCH(double, top);
        QCOMPARE(KesraMultiSeriesChartView::scaleTop(maxValue), top);
    }

    void gridIsDashedThreeOnFourOff() {
        // A one-value series adds nothing: only the grid is drawn.
        KesraMultiSeriesChartView chart({{"cpu", "CPU", {42}, Qt::red}}, 100);
        const QImage image = test::renderAlone(chart, QSize(100, 40));
        QString pattern;
        // Samples row 30 from x 0 to 13: three lit pixels, then four clear, twice over.
        for (int x = 0; x < 14; ++x) pattern += qAlpha(image.pixel(x, 30)) > 0 ? '#' : '.';
        QCOMPARE(pattern, QString("###....###...."));
        // The line lies on y = 30, so it shares its white 0.08 between the two pixel rows it straddles.
        QVERIFY(qAbs(qAlpha(image.pixel(1, 29)) + qAlpha(image.pixel(1, 30)) - qRound(0.08 * 255)) <= 1);
        // Rows between the grid lines stay fully clear.
        for (int y : {5, 15, 25, 35}) QCOMPARE(qAlpha(image.pixel(1, y)), 0);
    }

    void missingValuesAreGapsNotDropsToZero() {
        // Points 100 apart; the second value is missing, so the first is a lone dot and only the
        // last two are joined.
        KesraMultiSeriesChartView chart({{"temp", "Temp", {50, test::kNaN, 50, 50}, QColor(255, 0, 0)}}, 100);
        const QImage image = test::renderAlone(chart, QSize(301, 102));
        const auto isLine = [&image](int x, int y) {
            const QColor pixel = image.pixelColor(x, y);
            return pixel.alpha() > 150 && pixel.red() > 200 && pixel.green() < 80;
        };
        // Points sit at x 0, 100, 200 and 300; 50 of 100 in 102 pixels puts the line near y 51.
        QVERIFY(isLine(250, 51));   // the joined pair at half height
        QVERIFY(isLine(0, 51));     // the lone reading's dot
        QVERIFY(!isLine(100, 100)); // no drop to the floor where the value is missing
        // These are the midpoints a drop to the floor, or a link across the gap, would pass
        // through.
        QVERIFY(!isLine(50, 76));
        QVERIFY(!isLine(150, 76));
        QVERIFY(!isLine(150, 51));
        QCOMPARE(qAlpha(image.pixel(150, 90)), 0);  // and no area under the gap
    }

    void sparklineFillFadesToTwoPercent() {
        KesraSparklineView view({{100, 100}, QColor(0, 255, 0), 0, 100, 2, 0.5});
        const QImage image = test::renderAlone(view, QSize(100, 100));
        // The fill fades linearly from 0.5 at the top to 0.02 at the bottom. Pixel row 98 is
        // centred 1.5 from the bottom: (0.02 + 0.48 × 1.5 / 100) × 255 ≈ 7.
        QVERIFY(qAbs(qAlpha(image.pixel(50, 98)) - qRound(0.02 * 255 + 0.48 * 255 * 1.5 / 100)) <= 2);
        // Row 10 is centred 10.5 from the top: (0.5 - 0.48 × 10.5 / 100) × 255 ≈ 115.
        QVERIFY(qAbs(qAlpha(image.pixel(50, 10)) - qRound((0.5 - 0.48 * 10.5 / 100) * 255)) <= 3);
        QCOMPARE(qAlpha(image.pixel(50, 1)), 255);  // the line along the top
        // A single value draws nothing at all; every seventh pixel in each direction is sampled.
        KesraSparklineView lonely({{50}, QColor(0, 255, 0), 0, 100, 2, 0.5});
        const QImage empty = test::renderAlone(lonely, QSize(100, 100));
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 100; x += 7) QCOMPARE(qAlpha(empty.pixel(x, y)), 0);
    }

    void aLineStrokedInRunsLooksLikeTheWholeStroke() {
        // Opaque and round-capped: only antialiased edge pixels where two runs meet may differ,
        // and only a little.
        const QPen opaque(QColor(64, 224, 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        const QImage whole = strokedLine(opaque, false);
        const QImage runs = strokedLine(opaque, true);
        int differing = 0;
        int covered = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const int a = qAlpha(whole.pixel(x, y));
                const int b = qAlpha(runs.pixel(x, y));
                if (a > 0) ++covered;
                if (a != b) ++differing;
                // No pixel may differ by more than 64 in alpha.
                QVERIFY2(qAbs(a - b) <= 64, qPrintable(QStringLiteral("%1, %2: %3 against %4").arg(x).arg(y).arg(a).arg(b)));
            }
        }
        // The stroke must cover over 1000 pixels for the ratio below to mean anything, and fewer
        // than 1 in 20 of them may differ.
        QVERIFY(covered > 1000);
        QVERIFY2(differing * 20 < covered, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(covered)));

        // A translucent pen would show the overlaps, so it is stroked whole: the same picture.
        const QPen translucent(QColor(64, 224, 160, 128), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        QCOMPARE(strokedLine(translucent, true), strokedLine(translucent, false));
    }

    void anAreaFilledInBandsIsTheAreaFilledWhole_data() {
        QTest::addColumn<QPainterPath>("line");
        QTest::addColumn<QTransform>("transform");
        // 97 points 6.1 apart, up to x 585.6, with y at 30 ± 25.
        QPainterPath wavy(QPointF(0, 30));
        for (int i = 1; i < 97; ++i) wavy.lineTo(i * 6.1, 30 + 25 * std::sin(i / 3.0));
        QPainterPath uneven(QPointF(3.3, 40));  // a run after a gap, with steps straight up and down
        for (int i = 1; i < 40; ++i) {
            // Every fifth point jumps up to y 5, and every seventh adds a vertical drop to y 55 at
            // the same x.
            uneven.lineTo(3.3 + i * 12.7, (i % 5 == 0) ? 5.0 : 40 + 15 * std::cos(i));
            if (i % 7 == 0) uneven.lineTo(3.3 + i * 12.7, 55);
        }
        QTest::newRow("wavy, whole pixels") << wavy << QTransform();
        QTest::newRow("wavy, half a pixel across") << wavy << QTransform::fromTranslate(0.5, 0.25);
        QTest::newRow("wavy, scaled by 1.25 as on a fractional screen") << wavy << QTransform::fromScale(0.8, 1.25);
        QTest::newRow("uneven steps, moved") << uneven << QTransform::fromTranslate(7.3, 0);
        QTest::newRow("uneven steps, scaled and moved") << uneven << QTransform::fromScale(1.1, 1.25).translate(0.4, 0);
        // Under a rotation the bands cannot fall on pixel columns, so the whole area is expected
        // to be filled in one go and match.
        QTest::newRow("rotated: filled whole") << wavy << QTransform().rotate(3);
    }
    void anAreaFilledInBandsIsTheAreaFilledWhole() {
        // Bands meet on whole device pixels, so each pixel column's coverage comes from one band:
        // nowhere a seam. Where a segment is split at a band's edge, the point there is rounded to
        // the rasterizer's 1/64-pixel grid, so a few pixels beside it may differ by that much.
        QFETCH(QPainterPath, line);
        QFETCH(QTransform, transform);
        const QImage whole = filledArea(line, transform, false);
        const QImage bands = filledArea(line, transform, true);
        int covered = 0;
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = bands.pixel(x, y);
                if (qAlpha(a) > 0) ++covered;
                if (a != b) ++differing;
                // The largest difference over alpha and the three colour channels must stay within
                // 4.
                const int worst = std::max({qAbs(qAlpha(a) - qAlpha(b)), qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                            qAbs(qBlue(a) - qBlue(b))});
                QVERIFY2(worst <= 4, qPrintable(QStringLiteral("%1, %2: %3 against %4")
                                                    .arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
            }
        }
        // Over 5000 covered pixels must be drawn, and fewer than 1 in 200 of them may differ at
        // all.
        QVERIFY(covered > 5000);
        QVERIFY2(differing * 200 < covered, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(covered)));
    }
};

VEXO_QT_TEST(ChartShapesTests)
#include "ChartShapesTests.moc"
