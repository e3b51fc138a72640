/*
 * Tests the symbol icon catalogue and the font helpers. Every symbol name the models store must
 * resolve, and every known symbol must paint a 24-point pixmap in exactly the asked colour; the
 * kit's bundled picture is preferred over a mapped theme icon, and an unknown name still gets a
 * painted placeholder. Point sizes map to whole pixel sizes between 1 and 4096, and the fonts
 * handed out follow whatever the application font is at the time of the call.
 */
#include <limits>

#include <QApplication>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

using namespace vexo;

namespace {

// A string_view need not end in a null, so the length is passed explicitly.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Any coverage above zero counts, so antialiased edge pixels are painted pixels too.
int paintedPixels(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

}  // namespace

class SymbolIconsAndFontsTests : public QObject {
    Q_OBJECT
private slots:
    void everyStoredSymbolNameHasAnEntry() {
        QStringList stored;
        // Every case of each enum contributes its name, so a new case without an icon entry fails
        // here with that name as the message.
        for (auto app : allCases<VexoSuiteApp>()) stored << q(symbolName(app));
        for (auto metric : allCases<KesraMetricKind>()) stored << q(symbolName(metric));
        for (auto preset : allCases<HUDPreset>()) stored << q(symbolName(preset));
        stored << "checkmark.circle.fill" << "exclamationmark.triangle.fill" << "fanblades.fill" << "tag.fill";
        for (const auto& name : stored) QVERIFY2(VexoSymbolIcons::isKnown(name), qPrintable(name));
        // removeDuplicates returns how many entries it dropped; 0 means each known name appears
        // once.
        QCOMPARE(VexoSymbolIcons::knownNames().removeDuplicates(), 0);
    }

    void everyKnownSymbolDrawsInTheAskedColour() {
        const QColor colour(255, 184, 77);
        for (const auto& name : VexoSymbolIcons::knownNames()) {
            const QPixmap pixmap = VexoSymbolIcons::pixmap(name, 24, colour);
            QCOMPARE(pixmap.size(), QSize(24, 24));
            QVERIFY2(paintedPixels(pixmap) > 20, qPrintable(name));
            // Only fully opaque pixels are compared, since edge pixels are partly transparent; the
            // non-premultiplied format keeps their channels unscaled by alpha.
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 255) QVERIFY2(QColor(p) == colour, qPrintable(name));
                }
        }
    }

    void sourcesFallBackInOrder() {
        QCOMPARE(VexoSymbolIcons::source("checkmark.circle.fill"), VexoSymbolIcons::Source::bundled);
        QCOMPARE(VexoSymbolIcons::source("fanblades.fill"), VexoSymbolIcons::Source::bundled);
        QCOMPARE(VexoSymbolIcons::themeName("trash"), QString("user-trash-symbolic"));
        QVERIFY(!VexoSymbolIcons::isKnown("no.such.symbol"));
        // An unknown name falls through to a painted glyph that still covers more than 10 pixels
        // at 16 points.
        QCOMPARE(VexoSymbolIcons::source("no.such.symbol"), VexoSymbolIcons::Source::painted);
        QVERIFY(paintedPixels(VexoSymbolIcons::pixmap("no.such.symbol", 16, Qt::white)) > 10);
        // The kit's own picture comes before the theme icon a name is mapped to.
        QCOMPARE(VexoSymbolIcons::source("trash"), VexoSymbolIcons::Source::bundled);
        // At scale 2.0 a 16-point icon is 32 × 32 device pixels tagged with ratio 2, so it still
        // draws 16 points wide.
        const QPixmap sharp = VexoSymbolIcons::pixmap("cpu", 16, Qt::white, 2.0);
        QCOMPARE(sharp.size(), QSize(32, 32));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
    }

    void pointsArePixels_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("13") << 13.0 << 13;
        // Rounding is half up (12.5 → 13); results never drop below 1, even for NaN or infinity,
        // and 1e12 is capped at 4096.
        QTest::newRow("12.5 rounds half up") << 12.5 << 13;
        QTest::newRow("9.6") << 9.6 << 10;
        QTest::newRow("below one") << 0.2 << 1;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 1;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1;
        QTest::newRow("huge") << 1e12 << 4096;
    }
    void pointsArePixels() {
        QFETCH(double, points);
        QFETCH(int, pixels);
        QCOMPARE(VexoFonts::pixelSize(points), pixels);
        QCOMPARE(VexoFonts::system(points).pixelSize(), pixels);
    }

    void monospacedFonts() {
        QVERIFY(VexoFonts::hasUniformDigits(VexoFonts::monospacedDigit(13, QFont::Bold)));
        // QFontInfo reports the font actually matched, so this checks the resolved font is
        // fixed-pitch, not just the request.
        QVERIFY(QFontInfo(VexoFonts::monospaced(10)).fixedPitch());
        QCOMPARE(VexoFonts::monospaced(10, QFont::DemiBold).weight(), QFont::DemiBold);
    }

    // Fonts are kept per pixel size and weight, and follow a new application font.
    void fontsFollowTheApplicationFont() {
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) QSKIP("DejaVu Sans is not installed");
        const QFont original = QApplication::font();
        // The guard restores the application font even when a failed QCOMPARE returns early, so
        // later tests see the original.
        const auto restore = qScopeGuard([&] { QApplication::setFont(original); });

        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QApplication::setFont(fixed);
        const QFont bold = VexoFonts::monospacedDigit(13, QFont::Bold);
        QCOMPARE(bold.family(), fixed.family());
        QCOMPARE(bold.pixelSize(), 13);
        QCOMPARE(bold.weight(), QFont::Bold);
        // 12.6 rounds to 13, so it must give the same font as 13 Bold.
        QCOMPARE(VexoFonts::monospacedDigit(12.6, QFont::Bold), bold);
        QCOMPARE(VexoFonts::monospacedDigit(13).weight(), QFont::Normal);
        QCOMPARE(VexoFonts::monospacedDigit(9, QFont::Bold).pixelSize(), 9);
        QCOMPARE(VexoFonts::system(13, QFont::Bold), bold);

        // DejaVu Sans has tabular figures: it is the digit font whatever its own digits are.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        QCOMPARE(VexoFonts::monospacedDigit(13, QFont::Bold).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(VexoFonts::system(13, QFont::Bold).family(), QStringLiteral("DejaVu Sans"));
        // Switching back changes the family again: a font stored for this size and weight is not
        // reused after the application font changes.
        QApplication::setFont(fixed);
        QCOMPARE(VexoFonts::monospacedDigit(13, QFont::Bold).family(), fixed.family());
        QCOMPARE(VexoFonts::system(9).family(), fixed.family());
    }
};

VEXO_QT_TEST(SymbolIconsAndFontsTests)
#include "SymbolIconsAndFontsTests.moc"
