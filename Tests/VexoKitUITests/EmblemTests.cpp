/*
 * Checks the app emblem pipeline: emblem tones and the paints they hand out, the renderer's rule
 * from point size and scale to pixels, its keyed image cache, and the pictures each identity
 * draws. The local helpers repeat the renderer's bitmap set-up. A 60-unit design span is scaled to
 * 88% of the side, with design point (50, 50) at the centre, so a test can draw with a chosen tone
 * and find the pixel of a design coordinate. The renderer's cache is reached through static
 * functions, so entries made by one slot persist for later slots.
 */
#include <cmath>
#include <limits>

#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKit/Design/Emblems/VexoAppEmblem.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemArtworkMedia.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemArtworkProductivity.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemArtworkSystemNet.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemPrimitive.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"

using namespace vexo;

namespace {

// NaN and infinite inputs for the pixel-size rows.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A square premultiplied bitmap cleared to alpha 0, so any nonzero alpha comes from drawing.
QImage clearImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

/// The identity drawn on `tone` into a bitmap set up like the renderer's.
QImage drawn(VexoAppIdentity identity, const VexoEmblemTone& tone, int side) {
    // Centres the origin, scales so 60 design units span 88% of the side, then shifts so design
    // (50, 50) lands at the centre. At side 64, one unit is 64 × 0.88 / 60 ≈ 0.939 pixels.
    QImage image = clearImage(side);
    QPainter painter(&image);
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(side * 0.88 / 60, side * 0.88 / 60);
    painter.translate(-50, -50);
    VexoEmblemRenderer::drawFlatEmblem(identity, painter, tone);
    return image;
}

/// The bitmap pixel of a design-space point.
QPoint designPixel(double x, double y, int side) {
    // Applies the same transform by hand and truncates toward zero. At side 100, s ≈ 1.467, so
    // design (43, 36) maps to about (39.7, 29.5), which is pixel (39, 29).
    const double s = side * 0.88 / 60;
    return {static_cast<int>(side / 2.0 + (x - 50) * s), static_cast<int>(side / 2.0 + (y - 50) * s)};
}

// A single flat light tone, built on first call and reused by every test.
const VexoEmblemTone& flatTone() {
    static const VexoEmblemTone tone = VexoEmblemTone::flatLight(QColor(40, 50, 80), QColor(120, 90, 250));
    return tone;
}

}  // namespace

class EmblemTests : public QObject {
    Q_OBJECT
private slots:
    // whiteGlass must return one shared object. The glass and flat tones must hand out soft,
    // stroke and mid paints at the listed alphas.
    void tonePaintsFollowTheTable() {
        const auto& glass = VexoEmblemTone::whiteGlass();
        QCOMPARE(&glass, &VexoEmblemTone::whiteGlass());
        QVERIFY(glass.isWhiteGlass);
        QVERIFY(qAbs(glass.primaryColor.alphaF() - 0.98) < 1e-3 && qAbs(glass.accentColor.alphaF() - 0.72) < 1e-3);
        QVERIFY(qAbs(glass.soft().colorValue.alphaF() - 0.16) < 1e-3);
        QVERIFY(qAbs(flatTone().soft().colorValue.alphaF() - 0.11) < 1e-3);
        QVERIFY(qAbs(glass.stroke().colorValue.alphaF() - 0.42) < 1e-3);
        QVERIFY(qAbs(flatTone().stroke().colorValue.alphaF() - 0.28) < 1e-3);
        QVERIFY(qAbs(glass.mid().colorValue.alphaF() - 0.46) < 1e-3);
        // On glass, the accent over primary is a cutout paint of strength 0.86; on the flat tone,
        // it is simply the accent colour.
        QCOMPARE(glass.onPrimaryAccent().kind, VexoFlatPaint::Kind::cutout);
        QCOMPARE(glass.onPrimaryAccent().strength, 0.86);
        QCOMPARE(flatTone().onPrimaryAccent().colorValue, flatTone().accentColor);
        // On a flat tone, a cutout becomes a colour paint of RGB (238, 241, 247) at the requested
        // alpha, 0.4 here.
        const VexoFlatPaint flatCut = flatTone().cutout(0.4);
        QCOMPARE(flatCut.kind, VexoFlatPaint::Kind::color);
        QCOMPARE(flatCut.colorValue.rgb(), QColor(238, 241, 247).rgb());
        QVERIFY(qAbs(flatCut.colorValue.alphaF() - 0.4) < 1e-3);
    }

    // Glass multiplies the requested strength by 1.15 and clamps the result into [0.55, 1]. So 0.2
    // × 1.15 = 0.23 rises to 0.55, and 0.9 × 1.15 = 1.035 falls to 1.
    void cutoutStrengthIsRaisedAndClampedOnWhiteGlass_data() {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("strength");
        QTest::newRow("0.5 × 1.15") << 0.5 << 0.575;
        QTest::newRow("lower clamp") << 0.2 << 0.55;
        QTest::newRow("upper clamp") << 0.9 << 1.0;
    }
    void cutoutStrengthIsRaisedAndClampedOnWhiteGlass() {
        QFETCH(double, requested);
        QFETCH(double, strength);
        const VexoFlatPaint paint = VexoEmblemTone::whiteGlass().cutout(requested);
        QCOMPARE(paint.kind, VexoFlatPaint::Kind::cutout);
        QVERIFY(qAbs(paint.strength - strength) < 1e-9);
        // On pixels: the cut removes that fraction of the white beneath it.
        QImage image = clearImage(8);
        QPainter painter(&image);
        QPainterPath square;
        square.addRect(0, 0, 8, 8);
        // Lays down the glass primary paint (alpha 0.98) first, so the cutout has white to remove.
        VexoEmblemTone::whiteGlass().primary().fill(painter, square);
        paint.fill(painter, square);
        painter.end();
        // The remaining alpha is 0.98 × 255 × (1 − strength); for strength 0.575 that is about
        // 106.2, allowed within 2.
        const double expected = 0.98 * 255 * (1 - strength);
        QVERIFY2(qAbs(qAlpha(image.pixel(4, 4)) - expected) <= 2, qPrintable(QString::number(qAlpha(image.pixel(4, 4)))));
    }

    // Rows pin the rule their names state: point size raised to 10, scale capped at 3, the product
    // rounded with halves away from zero, then raised to 16 pixels. For example, 20.25 × 2 = 40.5
    // gives 41, while 10.25 × 1 gives 10, which is raised to 16. A NaN scale gives 20 × 3 = 60.
    void pixelSizeRule_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        QTest::newRow("raised to 10 points and 16 pixels") << 5.0 << 0.5 << 16;
        QTest::newRow("scale clamped to 3") << 30.0 << 7.0 << 90;
        QTest::newRow("10 pixels raised to 16") << 10.25 << 1.0 << 16;
        QTest::newRow("halves round away from zero") << 20.25 << 2.0 << 41;
        QTest::newRow("scale not a number counts as 3") << 20.0 << notANumber << 60;
        QTest::newRow("infinite point size is capped") << infinity << 2.0 << 2048;
        QTest::newRow("point size not a number counts as 10") << notANumber << 2.0 << 20;
    }
    void pixelSizeRule() {
        QFETCH(double, points);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QCOMPARE(VexoEmblemRenderer::pixelCount(points, scale), pixels);
    }

    // 20 points at scale 2 give 40 pixels, stored under the key "vexokesra_40_glass".
    void imagesAreCachedByPixelCountAndTemplateFlag() {
        const auto glass = VexoEmblemRenderer::image(VexoAppIdentity::vexoKesra, 20, 2, false);
        QCOMPARE(VexoEmblemRenderer::cacheKey(VexoAppIdentity::vexoKesra, 40, false), QString("vexokesra_40_glass"));
        // cached must hand back the very object that image returned.
        QCOMPARE(VexoEmblemRenderer::cached("vexokesra_40_glass"), glass);
        QCOMPARE(glass->pixels.size(), QSize(40, 40));
        QCOMPARE(glass->pointSize, 20.0);
        // 40 pixels at a device pixel ratio of 2 span 20 by 20 device-independent units.
        QCOMPARE(glass->pixels.deviceIndependentSize(), QSizeF(20, 20));
        QVERIFY(!glass->isTemplate);

        // The template flag gives the key suffix "_tpl" and a separate entry, whose pixels still
        // equal the glass image's.
        const auto tpl = VexoEmblemRenderer::image(VexoAppIdentity::vexoKesra, 20, 2, true);
        QCOMPARE(VexoEmblemRenderer::cached("vexokesra_40_tpl"), tpl);
        QVERIFY(tpl != glass);
        QVERIFY(tpl->isTemplate);
        QCOMPARE(tpl->pixels, glass->pixels);

        // Equal pixel counts share the first image, with its point size.
        QCOMPARE(VexoEmblemRenderer::image(VexoAppIdentity::vexoKesra, 40, 1, false), glass);
        // 40 points at scale 1 hits the same 40-pixel entry, so its point size stays 20 from the
        // first request.
        QCOMPARE(VexoEmblemRenderer::image(VexoAppIdentity::vexoKesra, 40, 1, false)->pointSize, 20.0);
    }

    // Stores cacheLimit new Halt entries, with alternating template flags, after the Aegis image,
    // so that the Aegis image is evicted. Asking for it again must build a new object with
    // identical pixels.
    void aFullCacheDrawsAnEvictedImageAgainWithTheSamePixels() {
        const auto first = VexoEmblemRenderer::image(VexoAppIdentity::vexoAegis, 11, 1, false);
        const QImage pixels = first->pixels;
        for (int n = 0; n < VexoEmblemRenderer::cacheLimit; ++n) {
            VexoEmblemRenderer::image(VexoAppIdentity::vexoHalt, 20 + n, 1, n % 2 == 0);
        }
        // 11 points at scale 1 is raised to 16 pixels, so the Aegis image was stored under the
        // 16-pixel key.
        QVERIFY(VexoEmblemRenderer::cached(VexoEmblemRenderer::cacheKey(VexoAppIdentity::vexoAegis, 16, false)) == nullptr);
        const auto again = VexoEmblemRenderer::image(VexoAppIdentity::vexoAegis, 11, 1, false);
        QVERIFY(again != first);
        QCOMPARE(again->pixels, pixels);
    }

    // At 96 pixels, each identity must paint at least a sixth of the bitmap (1536 pixels) and
    // leave the outer one-pixel border clear. Failures are collected by name, so one run lists
    // every offender.
    void everyEmblemFillsTheVisibleSquareAndStaysInsideIt() {
        QStringList sparse, clipped;
        for (auto identity : allCases<VexoAppIdentity>()) {
            const QImage image = VexoEmblemRenderer::bitmap(identity, 96);
            int painted = 0, edge = 0;
            for (int y = 0; y < 96; ++y) {
                for (int x = 0; x < 96; ++x) {
                    if (qAlpha(image.pixel(x, y)) == 0) continue;
                    ++painted;
                    if (x == 0 || y == 0 || x == 95 || y == 95) ++edge;
                }
            }
            const char* name = rawValue(identity).data();
            if (painted < 96 * 96 / 6) sparse << name;  // a real drawing, not a speck
            if (edge != 0) clipped << name;             // nothing is cut off by the bitmap's edge
        }
        QVERIFY2(sparse.isEmpty(), qPrintable(sparse.join(' ')));
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(' ')));
    }

    // Each group's draw must return true just for the positions the test lists. Position 30 is
    // claimed by none of the three groups, yet drawFlatEmblem must succeed for every identity.
    void eachGroupDrawsOnlyItsOwnIdentities() {
        for (auto identity : allCases<VexoAppIdentity>()) {
            const int at = position(identity);
            QImage image = clearImage(32);
            QPainter painter(&image);
            const auto& tone = VexoEmblemTone::whiteGlass();
            QCOMPARE(VexoEmblemArtworkProductivity::draw(identity, painter, tone), at <= 26);
            QCOMPARE(VexoEmblemArtworkMedia::draw(identity, painter, tone), at >= 27 && at <= 42 && at != 30);
            QCOMPARE(VexoEmblemArtworkSystemNet::draw(identity, painter, tone), at >= 43);
            QVERIFY(VexoEmblemRenderer::drawFlatEmblem(identity, painter, tone));
        }
    }

    // glassOnly counts pixels covered on glass (alpha above 40) but bare on the flat tone, and it
    // must be zero for every identity.
    void flatAndGlassTonesDrawTheSameShapes() {
        // Holes on white glass are paint on the flat tone: whatever glass covers, flat covers too.
        for (auto identity : allCases<VexoAppIdentity>()) {
            const QImage glass = drawn(identity, VexoEmblemTone::whiteGlass(), 64);
            const QImage flat = drawn(identity, flatTone(), 64);
            int glassOnly = 0, holes = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const int g = qAlpha(glass.pixel(x, y)), f = qAlpha(flat.pixel(x, y));
                    if (g > 40 && f == 0) ++glassOnly;
                    if (f > 200 && g < 60) ++holes;
                }
            }
            QVERIFY2(glassOnly == 0, rawValue(identity).data());
            (void)holes;
        }
        // A cut detail: the lens blades are holes on glass and light grey on the flat tone.
        const QImage glass = drawn(VexoAppIdentity::vexoHalt, VexoEmblemTone::whiteGlass(), 100);
        const QImage flat = drawn(VexoAppIdentity::vexoHalt, flatTone(), 100);
        // Design centre (50, 50) at side 100 maps to pixel (50, 50).
        const QPoint cross = designPixel(50, 50, 100);
        QCOMPARE(qAlpha(glass.pixel(cross)), 0);
        const QColor light = flat.pixelColor(cross);
        QVERIFY(light.red() > 230 && light.green() > 230 && light.alpha() == 255);
    }

    void overlappingFiguresFillByTheNonzeroWindingRule() {
        // Two squares drawn the same way round overlap in the middle; a square drawn the other
        // way round inside a third one cuts a hole (what the artwork does on purpose).
        const VexoEmblemPrimitive steps[] = {
            VexoEmblemPrimitive::figure("M 10 10 L 50 10 L 50 50 L 10 50 Z M 30 30 L 70 30 L 70 70 L 30 70 Z",
                                        VexoEmblemPrimitive::Ink::primary),
            VexoEmblemPrimitive::figure("M 75 10 L 95 10 L 95 30 L 75 30 Z M 80 15 L 80 25 L 90 25 L 90 15 Z",
                                        VexoEmblemPrimitive::Ink::primary),
        };
        // With no transform, design units are pixels in this 100-pixel image.
        QImage image = clearImage(100);
        {
            QPainter painter(&image);
            VexoEmblemPrimitive::draw(painter, flatTone(), steps);
        }
        QCOMPARE(qAlpha(image.pixel(40, 40)), 255);  // the overlap
        QCOMPARE(qAlpha(image.pixel(20, 20)), 255);
        QCOMPARE(qAlpha(image.pixel(60, 60)), 255);
        // (85, 20) lies inside the reversed inner square, while (77, 12) lies in the band between
        // the two squares.
        QCOMPARE(qAlpha(image.pixel(85, 20)), 0);  // the hole
        QCOMPARE(qAlpha(image.pixel(77, 12)), 255);
    }

    // At side 200, s ≈ 2.933, so the 24-unit disc around the centre spans about 70 pixels in
    // radius.
    void kesraHasNoHolesAndItsDotSitsOnThePeak() {
        const int side = 200;
        const QImage image = VexoEmblemRenderer::bitmap(VexoAppIdentity::vexoKesra, side);
        const double s = side * 0.88 / 60;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Converts each pixel centre (x + 0.5) back to design units measured from design
                // point (50, 50).
                const double dx = (x + 0.5 - side / 2.0) / s, dy = (y + 0.5 - side / 2.0) / s;
                if (std::hypot(dx, dy) > 24) continue;
                QVERIFY(qAlpha(image.pixel(x, y)) >= 38);  // at least the soft disc
            }
        }
        // The dot (white at 0.72 over the 0.98 line) is centred on the peak at (43, 36).
        QVERIFY(qAlpha(image.pixel(designPixel(43, 36, side))) > 245);
        // Moving up from the peak, alpha must stay above 150 at y 33.3 and drop below 100 at y
        // 32.1.
        QVERIFY(qAlpha(image.pixel(designPixel(43, 33.3, side))) > 150);
        QVERIFY(qAlpha(image.pixel(designPixel(43, 32.1, side))) < 100);
    }

    // Template images at 20 points and scale 2 are converted to plain ARGB32. Every pixel with
    // alpha 16 or more must have all channels at 250 or above.
    void templateImagesAreOneColour() {
        for (auto identity : allCases<VexoAppIdentity>()) {
            const QImage image =
                VexoEmblemRenderer::image(identity, 20, 2, true)->pixels.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) < 16) continue;
                    QVERIFY2(qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250, rawValue(identity).data());
                }
            }
        }
        // Shown as a template, every painted pixel takes the foreground colour.
        VexoAppEmblem emblem({.app = VexoAppIdentity::vexoMemra, .size = 28, .asTemplate = true});
        QPalette palette = emblem.palette();
        palette.setColor(emblem.foregroundRole(), QColor(255, 0, 0));
        emblem.setPalette(palette);
        const QImage shown = test::renderAlone(emblem).convertToFormat(QImage::Format_ARGB32);
        int painted = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                if (qAlpha(p) < 32) continue;
                ++painted;
                QVERIFY(qRed(p) > 240 && qGreen(p) < 16 && qBlue(p) < 16);
            }
        }
        QVERIFY(painted > 50);
    }

    void emblemViewKeepsItsFrameWhateverTheCachedSize() {
        // Seeds the cache with a 56-pixel Lens image whose point size is 56. The 28-point view
        // must still measure 28 by 28 and render into that frame.
        VexoEmblemRenderer::image(VexoAppIdentity::vexoLens, 56, 1, false);  // 56 pixels, 56 points
        VexoAppEmblem emblem({.app = VexoAppIdentity::vexoLens, .size = 28, .asTemplate = false});
        QCOMPARE(emblem.size(), QSize(28, 28));
        const QImage shown = test::renderAlone(emblem);
        QCOMPARE(shown.size(), QSize(28, 28));
        QVERIFY(qAlpha(shown.pixel(14, 6)) > 200);  // the disc, drawn into the 28-point frame
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    }

    // pngData must decode to a 64-pixel square whose premultiplied pixels equal bitmap's exactly.
    // A size of zero, a negative size or a size above maximumPixelSize must give empty data.
    void pngDataIsASquareOfThePixelSize() {
        QImage decoded;
        QVERIFY(decoded.loadFromData(VexoEmblemRenderer::pngData(VexoAppIdentity::vexoKesra, 64), "PNG"));
        QCOMPARE(decoded.size(), QSize(64, 64));
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 VexoEmblemRenderer::bitmap(VexoAppIdentity::vexoKesra, 64));
        QVERIFY(VexoEmblemRenderer::pngData(VexoAppIdentity::vexoKesra, 0).isEmpty());
        QVERIFY(VexoEmblemRenderer::pngData(VexoAppIdentity::vexoKesra, -3).isEmpty());
        QVERIFY(VexoEmblemRenderer::pngData(VexoAppIdentity::vexoKesra, VexoEmblemRenderer::maximumPixelSize + 1).isEmpty());
    }
};

// Hands the class to VEXO_QT_TEST; the moc include below supplies the Q_OBJECT code.
VEXO_QT_TEST(EmblemTests)
#include "EmblemTests.moc"
