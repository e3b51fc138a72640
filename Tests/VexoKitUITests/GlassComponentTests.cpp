#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "Support/WidgetRender.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Design/VexoToastBanner.hpp"
#include "VexoKit/Design/VexoVersionBadge.hpp"

using namespace vexo;

class GlassComponentTests : public QObject {
    Q_OBJECT
private slots:
    void groundPixmapDrawsWhatTheGroundDrawsAndFollowsItsInputs() {
        const auto direct = [](QSize size, VexoProductPalette palette, Qt::LayoutDirection direction) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            VexoGroundBackground::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), palette, direction);
            return image;
        };
        VexoGroundPixmap cache;
        const auto cached = [&cache](QSize size, VexoProductPalette palette, Qt::LayoutDirection direction) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            cache.paint(painter, size, palette, direction, 1.0);
            return image;
        };
        // The same cache through a change of palette, of size and of direction: never a stale copy.
        const struct {
            QSize size;
            VexoProductPalette palette;
            Qt::LayoutDirection direction;
        } steps[] = {{{300, 200}, VexoProductPalette::deepEmerald, Qt::LeftToRight},
                     {{300, 200}, VexoProductPalette::deepEmerald, Qt::LeftToRight},
                     {{300, 200}, VexoProductPalette::deepCrimson, Qt::LeftToRight},
                     {{420, 260}, VexoProductPalette::deepCrimson, Qt::LeftToRight},
                     {{420, 260}, VexoProductPalette::deepCrimson, Qt::RightToLeft}};
        for (const auto& step : steps) {
            QCOMPARE(cached(step.size, step.palette, step.direction), direct(step.size, step.palette, step.direction));
        }
    }

    void aRepaintInsideACardDrawsWhatTheWholeCardDraws() {
        // A reading that changes repaints only its own rectangle of the card: inside the edge
        // and clear of the corners the card is one flat colour, drawn by a plain fill; anywhere
        // else the whole shape is drawn. Either way the pixels are those of the whole card.
        VexoGlassCard card(16, 18, nullptr);
        card.resize(300, 160);
        const auto rendered = [&card](const QRegion& region) {
            QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(20, 60, 50));
            card.render(&image, region.boundingRect().topLeft(), region, {});  // in place
            return image;
        };
        const QImage whole = rendered(QRegion(card.rect()));
        const struct {
            QRect area;
            bool flat;
        } cases[] = {
            {{40, 30, 120, 20}, true},     // a reading in the middle
            {{1, 40, 298, 20}, true},      // a whole row between the corners
            {{30, 1, 20, 158}, true},      // a whole column between the corners
            {{0, 40, 100, 20}, false},     // on the edge
            {{5, 5, 40, 20}, false},       // into the top-leading corner
            {{250, 130, 49, 29}, false},   // into the bottom-trailing corner
            {{10, 10, 280, 140}, false},   // past both corners' squares
        };
        for (const auto& c : cases) {
            QCOMPARE(card.isFlatInterior(c.area), c.flat);
            QCOMPARE(rendered(QRegion(c.area)).copy(c.area), whole.copy(c.area));
        }
    }

    void groundBackgroundRunsThroughThePaletteStops() {
        VexoGroundBackground ground(VexoProductPalette::deepAbyss);
        const QImage image = test::renderAlone(ground, QSize(1200, 800));
        const auto stops = VexoProductPaletteColors::groundStops(VexoProductPalette::deepAbyss);
        // Bottom-right: the last stop, far outside the glow (520 points).
        const QColor bottomRight = image.pixelColor(1199, 799);
        QVERIFY(qAbs(bottomRight.red() - stops.bottomRight.red()) <= 2);
        QVERIFY(qAbs(bottomRight.green() - stops.bottomRight.green()) <= 2);
        QVERIFY(qAbs(bottomRight.blue() - stops.bottomRight.blue()) <= 2);
        QCOMPARE(bottomRight.alpha(), 255);
        // Top-left: the first stop lit by white at 0.09.
        const QColor topLeft = image.pixelColor(0, 0);
        QVERIFY(qAbs(topLeft.red() - (stops.topLeft.red() + qRound((255 - stops.topLeft.red()) * 0.09))) <= 2);
        // The glow is gone 520 points from the corner.
        const QColor far = image.pixelColor(600, 0);
        const QColor farLower = image.pixelColor(0, 600);
        QVERIFY(far.red() < topLeft.red());
        QVERIFY(farLower.red() < topLeft.red());
        // Right to left, the glow moves to the top-right corner.
        ground.setLayoutDirection(Qt::RightToLeft);
        const QImage mirrored = test::renderAlone(ground, QSize(1200, 800));
        QCOMPARE(mirrored.pixelColor(1199, 0), topLeft);
        QVERIFY(ground.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void cardPadsItsContentOnARoundedGlassRectangle() {
        auto* content = new QWidget;
        content->setFixedSize(100, 40);
        VexoGlassCard card(12, 14, content);
        card.adjustSize();
        QCOMPARE(card.size(), QSize(124, 64));
        const QImage image = test::renderAlone(card, card.size());
        QCOMPARE(content->geometry(), QRect(12, 12, 100, 40));
        QVERIFY(test::hasRoundedCorners(image, 14));
        QCOMPARE(qAlpha(image.pixel(62, 32)), qRound(0.06 * 255));  // surface1 fill
        QVERIFY(qAlpha(image.pixel(62, 0)) > qAlpha(image.pixel(62, 32)));  // the border over it
    }

    void toastIsACapsuleWithTheOutcomeSymbol_data() {
        QTest::addColumn<bool>("isError");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("success") << false << "checkmark.circle.fill" << VexoGlassTokens::success();
        QTest::newRow("error") << true << "exclamationmark.triangle.fill" << VexoGlassTokens::warning();
    }
    void toastIsACapsuleWithTheOutcomeSymbol() {
        QFETCH(bool, isError);
        QFETCH(QString, symbol);
        QFETCH(QColor, colour);
        VexoToastBanner toast("Profile exported", isError);
        toast.setGraphicsEffect(nullptr);  // the shadow falls outside the capsule; look at the capsule alone
        QCOMPARE(toast.symbolName(), symbol);
        QCOMPARE(toast.symbolColor(), colour);
        const QImage image = test::renderAlone(toast);
        QVERIFY(test::hasRoundedCorners(image, image.height() / 2.0));
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, 3)), qRound(0.84 * 255));
        // The symbol's colour shows in the icon column.
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y) {
            for (int x = 16; x < 16 + image.height() && !found; ++x) {
                const QColor c = image.pixelColor(x, y);
                found = qAbs(c.red() - colour.red()) < 12 && qAbs(c.green() - colour.green()) < 12 &&
                        qAbs(c.blue() - colour.blue()) < 12;
            }
        }
        QVERIFY(found);
        // White message text lies right of the icon and the 8-point gap.
        bool white = false;
        for (int x = image.width() / 2; x < image.width() - 16 && !white; ++x) {
            for (int y = 0; y < image.height() && !white; ++y) white = image.pixelColor(x, y).lightness() > 200;
        }
        QVERIFY(white);
        QVERIFY(toast.sizeHint().height() >= 2 * 10 + 12);
    }

    void versionBadge() {
        QCOMPARE(VexoVersionBadge::text("1.2.0", "103", true), QString("v1.2.0 (103)"));
        QCOMPARE(VexoVersionBadge::text("1.2.0", "103", false), QString("v1.2.0"));
        VexoVersionBadge badge("1.2.0", "103", true);
        const QImage image = test::renderAlone(badge);
        QVERIFY(test::hasRoundedCorners(image, image.height() / 2.0));
        QCOMPARE(qAlpha(image.pixel(3, image.height() / 2)), qRound(0.10 * 255));
    }

    void glassInputField() {
        VexoGlassInputField field(10, 12, 8);
        field.setText("hello");
        QCOMPARE(field.font().pixelSize(), 13);
        QCOMPARE(field.palette().color(QPalette::Text), VexoGlassTokens::textPrimary());
        QCOMPARE(field.textMargins(), QMargins(12, 8, 12, 8));
        const QImage image = test::renderAlone(field, QSize(200, field.sizeHint().height()));
        QVERIFY(test::hasRoundedCorners(image, 10));
        QCOMPARE(qAlpha(image.pixel(5, image.height() / 2)), qRound(0.10 * 255));
    }
};

VEXO_QT_TEST(GlassComponentTests)
#include "GlassComponentTests.moc"
