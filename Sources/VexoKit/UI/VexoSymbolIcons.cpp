#include "VexoKit/UI/VexoSymbolIcons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QSvgRenderer>

namespace vexo {
namespace {

struct SymbolRow {
    std::string_view name;
    std::string_view themeName;  // empty: the theme has no fitting icon
};

// Every symbol name the data model stores or a view names, with its freedesktop theme icon.
constexpr SymbolRow kSymbols[] = {
#include "VexoSymbolTable.inc"
};

// The kit's own pictures, drawn for the symbols the views show (see the artwork file for the style).
struct Artwork {
    std::string_view name;
    std::string_view svg;
};

constexpr Artwork kArtwork[] = {
#include "VexoSymbolArtwork.inc"
};

// The entry of `table` whose `name` equals `name`, or null.
template <class Row, std::size_t N>
const Row* findByName(const Row (&table)[N], const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const std::string_view key(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (const auto& row : table) {
        if (row.name == key) return &row;
    }
    return nullptr;
}

const SymbolRow* findRow(const QString& name) { return findByName(kSymbols, name); }
const Artwork* findArtwork(const QString& name) { return findByName(kArtwork, name); }

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Paints every pixel the picture covers in `color`, keeping the picture's coverage as opacity.
void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

// The placeholder for a symbol with no picture: a ring with a dot, the colour asked for.
void paintPlaceholder(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(image.width(), image.height());
    const qreal pen = std::max<qreal>(1.0, side / 12.0);
    painter.setPen(QPen(color, pen));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(pen, pen, side - 2 * pen, side - 2 * pen);
    painter.drawEllipse(ring);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(ring.center(), side / 8.0, side / 8.0);
}

}  // namespace

bool VexoSymbolIcons::isKnown(const QString& symbolName) { return findRow(symbolName) != nullptr; }

QString VexoSymbolIcons::themeName(const QString& symbolName) {
    const auto* row = findRow(symbolName);
    return row ? toQString(row->themeName) : QString();
}

VexoSymbolIcons::Source VexoSymbolIcons::source(const QString& symbolName) {
    if (findArtwork(symbolName)) return Source::bundled;
    const QString theme = themeName(symbolName);
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme)) return Source::theme;
    return Source::painted;
}

QPixmap VexoSymbolIcons::pixmap(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio) {
    const qreal ratio = (std::isfinite(devicePixelRatio) && devicePixelRatio > 0) ? devicePixelRatio : 1.0;
    const int pixels = std::max(1, static_cast<int>(std::lround(std::max(size, 1) * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    switch (source(symbolName)) {
        case Source::bundled: {
            const auto* art = findArtwork(symbolName);
            QSvgRenderer renderer(QByteArray(art->svg.data(), static_cast<qsizetype>(art->svg.size())));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, pixels, pixels));
            painter.end();
            tint(image, color);
            break;
        }
        case Source::theme: {
            const QIcon icon = QIcon::fromTheme(themeName(symbolName));
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
            painter.end();
            tint(image, color);
            break;
        }
        case Source::painted:
            paintPlaceholder(image, color);
            break;
    }
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

QStringList VexoSymbolIcons::knownNames() {
    QStringList names;
    for (const auto& row : kSymbols) names << toQString(row.name);
    return names;
}

}  // namespace vexo
