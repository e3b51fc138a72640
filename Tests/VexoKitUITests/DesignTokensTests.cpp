/*
 * Checks the design system's colour constants: each glass token's RGB and alpha, that a token
 * comes back as the same object on every call, and that the two accent tokens equal the matching
 * palettes' accents. It also checks each product palette's ground stops, accent and fractional RGB
 * stops, and the colorFromHex helper. Expected colours are built with the local rgba helper. They
 * are compared as rgb() plus an alpha within a tolerance, since rgb() drops alpha and QColor keeps
 * alpha at reduced precision. Each data-driven slot is paired with a _data function of the same
 * name, as Qt Test requires.
 */
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

using namespace vexo;

namespace {

// Builds an opaque colour, then sets alpha as a fraction, so expected values read like the token
// table; for example, rgba(255, 255, 255, 0.10) is white at one tenth opacity.
QColor rgba(int r, int g, int b, double a) {
    QColor c(r, g, b);
    // setAlphaF takes a float, so the double is narrowed here.
    c.setAlphaF(static_cast<float>(a));
    return c;
}

}  // namespace

class DesignTokensTests : public QObject {
    Q_OBJECT
private slots:
    // One row per glass token: the surface, border and text tokens are white at differing alpha,
    // and the status and accent tokens are fully opaque colours.
    void everyTokenHasItsValue_data() {
        QTest::addColumn<QColor>("token");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("surface1") << VexoGlassTokens::surface1() << rgba(255, 255, 255, 0.06);
        QTest::newRow("surface2") << VexoGlassTokens::surface2() << rgba(255, 255, 255, 0.10);
        QTest::newRow("surface3") << VexoGlassTokens::surface3() << rgba(255, 255, 255, 0.16);
        QTest::newRow("borderSubtle") << VexoGlassTokens::borderSubtle() << rgba(255, 255, 255, 0.14);
        QTest::newRow("borderStrong") << VexoGlassTokens::borderStrong() << rgba(255, 255, 255, 0.28);
        QTest::newRow("textPrimary") << VexoGlassTokens::textPrimary() << rgba(255, 255, 255, 0.96);
        QTest::newRow("textSecondary") << VexoGlassTokens::textSecondary() << rgba(255, 255, 255, 0.72);
        QTest::newRow("textMuted") << VexoGlassTokens::textMuted() << rgba(255, 255, 255, 0.50);
        QTest::newRow("success") << VexoGlassTokens::success() << rgba(62, 230, 168, 1);
        QTest::newRow("warning") << VexoGlassTokens::warning() << rgba(255, 184, 77, 1);
        QTest::newRow("danger") << VexoGlassTokens::danger() << rgba(255, 100, 124, 1);
        QTest::newRow("accentViolet") << VexoGlassTokens::accentViolet() << rgba(169, 139, 255, 1);
        QTest::newRow("accentCyan") << VexoGlassTokens::accentCyan() << rgba(56, 232, 255, 1);
    }
    void everyTokenHasItsValue() {
        QFETCH(QColor, token);
        QFETCH(QColor, expected);
        // Colour and opacity are checked separately, because rgb() ignores alpha.
        QCOMPARE(token.rgb(), expected.rgb());
        QVERIFY(qAbs(token.alphaF() - expected.alphaF()) < 1e-6);
    }

    // Comparing addresses requires surface2 to return a reference to one object on each call, not
    // a fresh copy.
    void tokensAreSharedConstants() {
        QCOMPARE(&VexoGlassTokens::surface2(), &VexoGlassTokens::surface2());
        // The violet and cyan accent tokens must equal the accents of the deepViolet and deepCyan
        // palettes.
        QCOMPARE(VexoGlassTokens::accentViolet(), VexoProductPaletteColors::accentColor(VexoProductPalette::deepViolet));
        QCOMPARE(VexoGlassTokens::accentCyan(), VexoProductPaletteColors::accentColor(VexoProductPalette::deepCyan));
    }

    // Each row gives one palette's three opaque ground stops and its accent. It also gives nine
    // numbers: the same three stops as red, green and blue fractions, in that order.
    void paletteColoursFollowTheTable_data() {
        QTest::addColumn<int>("palette");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<QColor>("bottomRight");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QList<double>>("rgbStops");
        // Names each row by the palette's rawValue and stores the palette as an int, matching the
        // column type.
        auto row = [](VexoProductPalette p, QColor a, QColor b, QColor c, QColor d, QList<double> stops) {
            QTest::newRow(std::string(rawValue(p)).c_str()) << static_cast<int>(p) << a << b << c << d << stops;
        };
        using P = VexoProductPalette;
        // The fractions are the 0–255 channels divided by 255 to three places: 70/255 ≈ 0.275,
        // 42/255 ≈ 0.165 and 125/255 ≈ 0.49.
        row(P::deepViolet, {70, 42, 125}, {49, 31, 89}, {29, 19, 59}, {169, 139, 255},
            {0.275, 0.165, 0.49, 0.192, 0.122, 0.349, 0.114, 0.075, 0.231});
        row(P::deepCrimson, {122, 34, 72}, {74, 22, 52}, {36, 13, 29}, {255, 107, 157},
            {0.478, 0.133, 0.282, 0.29, 0.086, 0.204, 0.141, 0.051, 0.114});
        row(P::deepAmber, {120, 60, 30}, {74, 37, 21}, {36, 19, 12}, {255, 169, 92},
            {0.471, 0.235, 0.118, 0.29, 0.145, 0.082, 0.141, 0.075, 0.047});
        row(P::deepEmerald, {21, 98, 86}, {16, 63, 61}, {11, 33, 36}, {71, 230, 193},
            {0.082, 0.384, 0.337, 0.063, 0.247, 0.239, 0.043, 0.129, 0.141});
        row(P::deepCobalt, {29, 78, 137}, {22, 51, 94}, {13, 28, 56}, {92, 196, 255},
            {0.114, 0.306, 0.537, 0.086, 0.2, 0.369, 0.051, 0.11, 0.22});
        row(P::deepIndigo, {36, 52, 122}, {24, 35, 86}, {13, 20, 51}, {124, 164, 255},
            {0.141, 0.204, 0.478, 0.094, 0.137, 0.337, 0.051, 0.078, 0.2});
        row(P::deepAbyss, {31, 74, 92}, {21, 52, 69}, {12, 31, 43}, {102, 217, 239},
            {0.122, 0.29, 0.361, 0.082, 0.204, 0.271, 0.047, 0.122, 0.169});
        row(P::deepCoral, {110, 31, 99}, {71, 22, 69}, {36, 11, 38}, {244, 114, 208},
            {0.431, 0.122, 0.388, 0.278, 0.086, 0.271, 0.141, 0.043, 0.149});
        row(P::deepCyan, {13, 86, 104}, {11, 58, 74}, {7, 32, 43}, {56, 232, 255},
            {0.051, 0.337, 0.408, 0.043, 0.227, 0.29, 0.027, 0.125, 0.169});
    }
    void paletteColoursFollowTheTable() {
        QFETCH(int, palette);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, middle);
        QFETCH(QColor, bottomRight);
        QFETCH(QColor, accent);
        QFETCH(QList<double>, rgbStops);
        // Converts the int column back into the enum before querying the palette.
        const auto p = static_cast<VexoProductPalette>(palette);
        const auto stops = VexoProductPaletteColors::groundStops(p);
        QCOMPARE(stops.topLeft, topLeft);
        QCOMPARE(stops.middle, middle);
        QCOMPARE(stops.bottomRight, bottomRight);
        QCOMPARE(VexoProductPaletteColors::accentColor(p), accent);
        // Only topLeft's alpha is checked, and it must be exactly 1.
        QCOMPARE(stops.topLeft.alphaF(), 1.0f);
        const auto rgb = VexoProductPaletteColors::rgbStops(p);
        // Entry i of rgbStops is matched against rgbStops[3i], [3i+1] and [3i+2] with QCOMPARE's
        // relative tolerance for doubles; for example, deepViolet's middle stop needs g ≈ 0.122.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rgb[static_cast<std::size_t>(i)].r, rgbStops[3 * i]);
            QCOMPARE(rgb[static_cast<std::size_t>(i)].g, rgbStops[3 * i + 1]);
            QCOMPARE(rgb[static_cast<std::size_t>(i)].b, rgbStops[3 * i + 2]);
        }
    }

    // Rows cover black, half-opaque white, the order of the channels, a value with bits above the
    // low 24 set, and zero opacity.
    void hexColours_data() {
        QTest::addColumn<uint>("hex");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("black") << 0x000000u << 1.0 << rgba(0, 0, 0, 1);
        QTest::newRow("white at half") << 0xFFFFFFu << 0.5 << rgba(255, 255, 255, 0.5);
        QTest::newRow("components in order") << 0x3EE6A8u << 1.0 << rgba(62, 230, 168, 1);
        // 0xAB3EE6A8 must give the same colour as 0x3EE6A8, so only the low three bytes count.
        QTest::newRow("high bits ignored") << 0xAB3EE6A8u << 1.0 << rgba(62, 230, 168, 1);
        // At zero opacity the RGB channels must still be kept.
        QTest::newRow("clear") << 0x123456u << 0.0 << rgba(0x12, 0x34, 0x56, 0);
    }
    void hexColours() {
        QFETCH(uint, hex);
        QFETCH(double, opacity);
        QFETCH(QColor, expected);
        const QColor c = colorFromHex(hex, opacity);
        QCOMPARE(c.rgb(), expected.rgb());
        QVERIFY(qAbs(c.alphaF() - expected.alphaF()) < 1e-6);
        // The colour must be in the RGB spec, not another QColor spec such as HSV.
        QCOMPARE(c.spec(), QColor::Rgb);
    }
};

// Hands the class to VEXO_QT_TEST; the moc include below supplies the Q_OBJECT code.
VEXO_QT_TEST(DesignTokensTests)
#include "DesignTokensTests.moc"
