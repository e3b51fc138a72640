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

// The kit's own pictures (24 × 24, black on clear; holes by the even-odd rule), drawn for the
// symbols the live surfaces and the toasts show most.
struct Artwork {
    std::string_view name;
    std::string_view svg;
};

#define VEXO_SVG(body) \
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24'>" body "</svg>"

constexpr Artwork kArtwork[] = {
    {"checkmark.circle.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20z "
              "M6.8 12.4L10.3 15.9L17.4 8.8L15.9 7.4L10.3 13L8.2 10.9z'/>")},
    {"exclamationmark.triangle.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M12 2.5L22.5 20.5L1.5 20.5z M10.9 8.5h2.2v6.5h-2.2z "
              "M12 16.2a1.3 1.3 0 1 1 0 2.6a1.3 1.3 0 1 1 0-2.6z'/>")},
    {"exclamationmark.octagon.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M8 2h8l6 6v8l-6 6h-8l-6-6v-8z M10.9 6.5h2.2v7.5h-2.2z "
              "M12 15.4a1.4 1.4 0 1 1 0 2.8a1.4 1.4 0 1 1 0-2.8z'/>")},
    {"xmark.octagon.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M8 2h8l6 6v8l-6 6h-8l-6-6v-8z "
              "M8.2 9.6L9.6 8.2L12 10.6L14.4 8.2L15.8 9.6L13.4 12L15.8 14.4L14.4 15.8L12 13.4L9.6 15.8L8.2 14.4L10.6 12z'/>")},
    {"info.circle",
     VEXO_SVG("<path fill-rule='evenodd' d='M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20z M12 3.8a8.2 8.2 0 1 0 0 16.4a8.2 8.2 0 1 0 0-16.4z'/>"
              "<rect x='11' y='10.5' width='2' height='7'/><circle cx='12' cy='7.6' r='1.3'/>")},
    {"fanblades.fill",
     VEXO_SVG("<g><path d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<path transform='rotate(120 12 12)' d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<path transform='rotate(240 12 12)' d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<circle cx='12' cy='12' r='2.2'/></g>")},
    {"fanblades",
     VEXO_SVG("<g fill='none' stroke='black' stroke-width='1.6' stroke-linejoin='round'>"
              "<path d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<path transform='rotate(120 12 12)' d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<path transform='rotate(240 12 12)' d='M12 10.2C10.5 7 10.8 3.2 13.6 2.2C16 1.4 17.4 4 15.6 6.4C14.8 7.5 13.6 8.6 12 10.2z'/>"
              "<circle cx='12' cy='12' r='2'/></g>")},
    {"tag.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M3 4.5A1.5 1.5 0 0 1 4.5 3h7l9.5 9.5l-8.5 8.5L3 11.5z "
              "M7.5 6a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3z'/>")},
    {"cpu",
     VEXO_SVG("<path fill-rule='evenodd' d='M6 5h12a1 1 0 0 1 1 1v12a1 1 0 0 1-1 1h-12a1 1 0 0 1-1-1v-12a1 1 0 0 1 1-1z "
              "M7 7v10h10v-10z'/><rect x='9' y='9' width='6' height='6'/>"
              "<path d='M8 2h1.5v3h-1.5zM11.25 2h1.5v3h-1.5zM14.5 2h1.5v3h-1.5zM8 19h1.5v3h-1.5zM11.25 19h1.5v3h-1.5z"
              "M14.5 19h1.5v3h-1.5zM2 8h3v1.5h-3zM2 11.25h3v1.5h-3zM2 14.5h3v1.5h-3zM19 8h3v1.5h-3zM19 11.25h3v1.5h-3z"
              "M19 14.5h3v1.5h-3z'/>")},
    {"memorychip",
     VEXO_SVG("<path fill-rule='evenodd' d='M3 7h18v9h-18z M4.5 8.5v6h15v-6z'/>"
              "<path d='M6 10h2.5v3h-2.5zM10.75 10h2.5v3h-2.5zM15.5 10h2.5v3h-2.5z"
              "M5 16h1.5v3h-1.5zM9 16h1.5v3h-1.5zM13.5 16h1.5v3h-1.5zM17.5 16h1.5v3h-1.5z'/>")},
    {"memorychip.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M3 7h18v9h-18z M6 10v3h2.5v-3z M10.75 10v3h2.5v-3z M15.5 10v3h2.5v-3z'/>"
              "<path d='M5 16h1.5v3h-1.5zM9 16h1.5v3h-1.5zM13.5 16h1.5v3h-1.5zM17.5 16h1.5v3h-1.5z'/>")},
    {"thermometer.medium",
     VEXO_SVG("<path fill-rule='evenodd' d='M9.5 4.5a2.5 2.5 0 0 1 5 0v8.6a4.5 4.5 0 1 1-5 0z "
              "M11 5v9l-.6.4a3 3 0 1 0 3.2 0L13 14v-9a1 1 0 0 0-2 0z'/>"
              "<rect x='11.3' y='10' width='1.4' height='6'/><circle cx='12' cy='17' r='1.8'/>")},
    {"bolt.fill", VEXO_SVG("<path d='M13.5 1.5L4.5 13.5h6l-1.5 9l9-12h-6z'/>")},
    {"waveform.path.ecg",
     VEXO_SVG("<path fill='none' stroke='black' stroke-width='1.8' stroke-linejoin='round' stroke-linecap='round' "
              "d='M2 12.5h4.5l2-4.5l3.5 10l3-12l2.5 6.5h4.5'/>")},
    {"arrow.up.arrow.down",
     VEXO_SVG("<path d='M7 2.5l4.5 5h-3.3v12h-2.4v-12h-3.3z M17 21.5l-4.5-5h3.3v-12h2.4v12h3.3z'/>")},
    {"internaldrive",
     VEXO_SVG("<path fill-rule='evenodd' d='M4.5 5h15l2.5 8v5a1 1 0 0 1-1 1h-18a1 1 0 0 1-1-1v-5z "
              "M6 6.5l-2 6.5h16l-2-6.5z M3.5 14.5v3h17v-3z'/><circle cx='17.5' cy='16' r='0.9'/>")},
    {"battery.75percent",
     VEXO_SVG("<path fill-rule='evenodd' d='M2 7.5h17a1 1 0 0 1 1 1v7a1 1 0 0 1-1 1h-17a1 1 0 0 1-1-1v-7a1 1 0 0 1 1-1z "
              "M2.5 9v6h16v-6z'/><rect x='3.5' y='10' width='10.5' height='4'/><rect x='21' y='10.2' width='1.6' height='3.6'/>")},
    {"sparkles",
     VEXO_SVG("<path d='M10 3l1.8 5.2l5.2 1.8l-5.2 1.8l-1.8 5.2l-1.8-5.2l-5.2-1.8l5.2-1.8z"
              "M18 13l1 2.9l2.9 1l-2.9 1l-1 2.9l-1-2.9l-2.9-1l2.9-1z'/>")},
    {"sparkles.rectangle.stack",
     VEXO_SVG("<path fill-rule='evenodd' d='M4 8h16v13h-16z M5.5 9.5v10h13v-10z'/>"
              "<path d='M6 5h12v1.4h-12zM8 2.5h8v1.4h-8z'/>"
              "<path d='M12 11l1 3l3 1l-3 1l-1 3l-1-3l-3-1l3-1z'/>")},
    {"gauge.with.needle.fill",
     VEXO_SVG("<path fill-rule='evenodd' d='M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20z "
              "M11 13.7L16.3 7.3L17.4 8.2L13 14.8a1.7 1.7 0 1 1-2-1.1z'/>")},
    {"flame.fill",
     VEXO_SVG("<path d='M12 1.5C13 5 18.5 8 18.5 14a6.5 6.5 0 0 1-13 0c0-3 1.5-4.8 2.5-5.8c0 2 .8 3.3 2 3.8"
              "C9.5 8 10.5 4.5 12 1.5z'/>")},
};

#undef VEXO_SVG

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
