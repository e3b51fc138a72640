#include "VexoKit/UI/VexoFonts.hpp"

#include <cmath>
#include <map>
#include <utility>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QThread>

namespace vexo {

namespace {

/// The digit fonts resolved on the application's thread, by pixel size and weight, for the
/// application font they were resolved with. A new application font empties it, and so does a
/// change of the installed fonts; it is emptied too when the application object goes, so no font
/// outlives it.
struct DigitFontCache {
    QFont applicationFont;
    std::map<std::pair<int, int>, QFont> fonts;
    bool isWatching = false;
};

DigitFontCache& digitFontCache() {
    static DigitFontCache cache;
    return cache;
}

QFont resolveMonospacedDigit(double points, QFont::Weight weight) {
    QFont font = VexoFonts::system(points, weight);
    if (VexoFonts::hasUniformDigits(font)) return font;
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) {
        QFont dejaVu(QStringLiteral("DejaVu Sans"));
        dejaVu.setPixelSize(VexoFonts::pixelSize(points));
        dejaVu.setWeight(weight);
        if (VexoFonts::hasUniformDigits(dejaVu)) return dejaVu;
    }
    return VexoFonts::monospaced(points, weight);
}

}  // namespace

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
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return resolveMonospacedDigit(points, weight);
    }
    DigitFontCache& cache = digitFontCache();
    if (!cache.isWatching) {
        cache.isWatching = true;
        QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application,
                         [] { digitFontCache().fonts.clear(); });
        qAddPostRoutine([] { digitFontCache() = DigitFontCache{}; });
    }
    const QFont applicationFont = QApplication::font();
    if (applicationFont != cache.applicationFont) {
        cache.fonts.clear();
        cache.applicationFont = applicationFont;
    }
    const std::pair<int, int> key(pixelSize(points), static_cast<int>(weight));
    auto found = cache.fonts.find(key);
    if (found == cache.fonts.end()) found = cache.fonts.emplace(key, resolveMonospacedDigit(points, weight)).first;
    return found->second;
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
