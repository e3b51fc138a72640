#include "VexoKit/UI/VexoFonts.hpp"

#include <cmath>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace vexo {

int VexoFonts::pixelSize(double points) {
    if (!std::isfinite(points) || points < 1.0) return 1;
    if (points > 4096.0) return 4096;
    return static_cast<int>(std::lround(points));
}

QFont VexoFonts::system(double points, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize(points));
    font.setWeight(weight);
    return font;
}

QFont VexoFonts::monospaced(double points, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize(points));
    font.setWeight(weight);
    return font;
}

QFont VexoFonts::monospacedDigit(double points, QFont::Weight weight) {
    QFont font = system(points, weight);
    if (hasUniformDigits(font)) return font;
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) {
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setPixelSize(pixelSize(points));
        dejaVu.setWeight(weight);
        if (hasUniformDigits(dejaVu)) return dejaVu;
    }
    return monospaced(points, weight);
}

bool VexoFonts::hasUniformDigits(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (std::abs(metrics.horizontalAdvance(QLatin1Char(digit)) - zero) > 0.01) return false;
    }
    return true;
}

}  // namespace vexo
