#include "VexoKit/UI/VexoFonts.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QThread>

namespace vexo {

namespace {

enum class FontKind { system, monospaced, monospacedDigit };

/// The fonts made on the application's thread, by kind, pixel size and weight, for the application
/// font and the fixed-pitch font they were made from. Handing out the same font each time keeps
/// what Qt resolved for it (its font engines), so measuring and drawing with it again costs no
/// new lookup. A new application or fixed-pitch font empties it, and so does a change of the
/// installed fonts; it is emptied too when the application object goes, so no font outlives it.
struct FontCache {
    QFont applicationFont;
    QFont fixedFont;
    std::map<std::tuple<FontKind, int, int>, QFont> fonts;
    bool isWatching = false;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

QFont sized(QFont font, double points, QFont::Weight weight) {
    font.setPixelSize(VexoFonts::pixelSize(points));
    font.setWeight(weight);
    return font;
}

QFont resolve(FontKind kind, double points, QFont::Weight weight) {
    switch (kind) {
        case FontKind::system: return sized(QApplication::font(), points, weight);
        case FontKind::monospaced: return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, weight);
        case FontKind::monospacedDigit: {
            QFont font = VexoFonts::system(points, weight);
            if (VexoFonts::hasUniformDigits(font)) return font;
            if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) {
                const QFont dejaVu = sized(QFont(QStringLiteral("DejaVu Sans")), points, weight);
                if (VexoFonts::hasUniformDigits(dejaVu)) return dejaVu;
            }
            return VexoFonts::monospaced(points, weight);
        }
    }
    return QApplication::font();
}

QFont font(FontKind kind, double points, QFont::Weight weight) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || QThread::currentThread() != application->thread()) return resolve(kind, points, weight);
    FontCache& cache = fontCache();
    if (!cache.isWatching) {
        cache.isWatching = true;
        QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [] { fontCache().fonts.clear(); });
        qAddPostRoutine([] { fontCache() = FontCache{}; });
    }
    const QFont applicationFont = QApplication::font();
    const QFont fixedFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (applicationFont != cache.applicationFont || fixedFont != cache.fixedFont) {
        cache.fonts.clear();
        cache.applicationFont = applicationFont;
        cache.fixedFont = fixedFont;
    }
    const auto key = std::make_tuple(kind, VexoFonts::pixelSize(points), static_cast<int>(weight));
    auto found = cache.fonts.find(key);
    if (found == cache.fonts.end()) found = cache.fonts.emplace(key, resolve(kind, points, weight)).first;
    return found->second;
}

}  // namespace

int VexoFonts::pixelSize(double points) {
    if (!std::isfinite(points) || points < 1.0) return 1;
    if (points > 4096.0) return 4096;
    return static_cast<int>(std::lround(points));
}

QFont VexoFonts::system(double points, QFont::Weight weight) { return font(FontKind::system, points, weight); }

QFont VexoFonts::monospaced(double points, QFont::Weight weight) { return font(FontKind::monospaced, points, weight); }

QFont VexoFonts::monospacedDigit(double points, QFont::Weight weight) {
    return font(FontKind::monospacedDigit, points, weight);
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
