/*
 * Qt tests for the brand mark. They check which identity a style shows, how the piece geometry
 * scales with size, and what painting produces. paintedMark paints the mark into a transparent
 * square image so pixels and whole images can be compared. The last test compares images across
 * styles and against the widget rendered alone. The class is registered through VEXO_QT_TEST and
 * needs the moc include for its Q_OBJECT slots.
 */
#include <QPainter>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"
#include "VexoKit/Design/VexoBrandMarkGeometry.hpp"

using namespace vexo;

namespace {

QImage paintedMark(double size, const VexoBrandMarkStyle& style, std::optional<VexoAppIdentity> current) {
    // The image side is the size cut to an int, while paint still receives the unrounded size.
    const int side = static_cast<int>(size);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    VexoBrandMark::paint(painter, QRectF(0, 0, side, side), size, style, current);
    return image;
}

}  // namespace

class BrandMarkTests : public QObject {
    Q_OBJECT
private slots:
    void styleChoosesWhatIsShown() {
        using S = VexoBrandMarkStyle;
        // A fixed app style ignores the current identity. currentApp shows whatever is current,
        // including nothing. The suite style never shows an app.
        QCOMPARE(S::app(VexoAppIdentity::vexoHalt).shownIdentity(std::nullopt), VexoAppIdentity::vexoHalt);
        QCOMPARE(S::app(VexoAppIdentity::vexoHalt).shownIdentity(VexoAppIdentity::vexoMemra), VexoAppIdentity::vexoHalt);
        QCOMPARE(S::currentApp().shownIdentity(VexoAppIdentity::vexoMemra), VexoAppIdentity::vexoMemra);
        QCOMPARE(S::currentApp().shownIdentity(std::nullopt), std::nullopt);
        QCOMPARE(S::morvelSuite().shownIdentity(VexoAppIdentity::vexoKesra), std::nullopt);
    }

    void suiteMarkScalesItsCornersWithTheSize() {
        for (double size : {64.0, 32.0}) {
            // Pieces are defined on a 64-point square, and each corner scales by size / 64, so at
            // size 32 every coordinate is halved.
            const double k = size / 64;
            for (const auto& piece : VexoBrandMarkGeometry::allPieces()) {
                const QPainterPath path = VexoBrandMarkGeometry::path(piece, QSizeF(size, size));
                QCOMPARE(path.elementCount(), 9);  // eight corners and the closing line
                for (int i = 0; i < 8; ++i) {
                    QVERIFY(qAbs(path.elementAt(i).x - piece[i].x() * k) < 1e-9);
                    QVERIFY(qAbs(path.elementAt(i).y - piece[i].y() * k) < 1e-9);
                }
            }
        }
        QCOMPARE(VexoBrandMarkGeometry::allPieces()[0][0], QPointF(31.95, 3.93));
        QCOMPARE(VexoBrandMarkGeometry::allPieces()[2][7], QPointF(16.33, 47.27));
    }

    void suiteMarkIsLitFromTheTopLeftAndKeepsOffTheEdges() {
        const QImage mark = paintedMark(64, VexoBrandMarkStyle::morvelSuite(), std::nullopt);
        QCOMPARE(qAlpha(mark.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(mark.pixel(63, 63)), 0);
        QCOMPARE(qAlpha(mark.pixel(32, 1)), 0);
        const QColor topLeft = mark.pixelColor(25, 12);     // left piece, near the light
        const QColor bottomRight = mark.pixelColor(55, 49);  // bottom-right piece, in the shade
        QCOMPARE(topLeft.alpha(), 255);
        QCOMPARE(bottomRight.alpha(), 255);
        // Lighting is checked by colour: the top-left sample must be redder than the bottom-right
        // one, and the bottom-right sample must be bluer than it is red.
        QVERIFY(topLeft.red() > bottomRight.red() && bottomRight.blue() > bottomRight.red());
    }

    void currentAppFallsBackToTheSuiteMarkOutsideTheSuite() {
        const QImage suite = paintedMark(48, VexoBrandMarkStyle::morvelSuite(), std::nullopt);
        // With no current app, currentApp paints exactly the suite mark, pixel for pixel.
        QCOMPARE(paintedMark(48, VexoBrandMarkStyle::currentApp(), std::nullopt), suite);
        const QImage memra = paintedMark(48, VexoBrandMarkStyle::app(VexoAppIdentity::vexoMemra), std::nullopt);
        QCOMPARE(paintedMark(48, VexoBrandMarkStyle::currentApp(), VexoAppIdentity::vexoMemra), memra);
        QVERIFY(memra != suite);

        // This test program is no suite application: the widget shows the suite mark.
        VexoBrandMark widget(48, VexoBrandMarkStyle::currentApp());
        // The widget's size is a square with the given side.
        QCOMPARE(widget.size(), QSize(48, 48));
        QCOMPARE(test::renderAlone(widget), suite);
    }
};

VEXO_QT_TEST(BrandMarkTests)
#include "BrandMarkTests.moc"
