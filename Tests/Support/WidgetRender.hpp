#pragma once

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

namespace vexo::test {

/// The widget drawn alone (no window background) onto a clear image of its own size.
inline QImage renderAlone(QWidget& widget, QSize size = {}) {
    if (size.isEmpty()) size = widget.sizeHint();
    widget.resize(size);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

/// Paints `area` of the widget (widget coordinates) into `surface`, a picture of its window, as a
/// translucent window's backing store of the surface's pixel ratio does: the device pixels whose
/// centre lies in the area (Qt's own mapping, at any ratio) are cleared, then painted again.
inline void repaintAsBackingStore(QWidget& widget, QImage& surface, const QRegion& area) {
    if (area.isEmpty()) return;
    const double ratio = surface.devicePixelRatio();
    for (const QRect& pixels : QTransform::fromScale(ratio, ratio).map(area)) {
        const QRect cleared = pixels & surface.rect();
        for (int y = cleared.top(); y <= cleared.bottom(); ++y) {
            std::fill_n(reinterpret_cast<QRgb*>(surface.scanLine(y)) + cleared.left(), cleared.width(), QRgb(0));
        }
    }
    widget.render(&surface, area.boundingRect().topLeft(), area, QWidget::DrawChildren);
}

inline int alphaAt(const QImage& image, double x, double y) {
    return qAlpha(image.pixel(static_cast<int>(x), static_cast<int>(y)));
}

/// True when the image looks like a rounded rectangle of `radius` at its own edges: the
/// outermost corner pixels are clear, points well inside the corner arcs and the edge midpoints
/// are painted.
inline bool hasRoundedCorners(const QImage& image, double radius, int paintedAlpha = 8) {
    const double w = image.width(), h = image.height();
    const double outside = std::max(0.0, radius * 0.12 - 0.5);  // off the arc near the corner
    const double inside = radius * 0.5;                        // on the diagonal, inside the arc
    const double corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& c : corners) {
        const double sx = c[0] == 0 ? 1 : -1, sy = c[1] == 0 ? 1 : -1;
        if (alphaAt(image, c[0] + sx * outside, c[1] + sy * outside) != 0) return false;
        if (alphaAt(image, c[0] + sx * inside, c[1] + sy * inside) < paintedAlpha) return false;
    }
    return alphaAt(image, w / 2, 0) >= paintedAlpha && alphaAt(image, w / 2, h - 1) >= paintedAlpha &&
           alphaAt(image, 0, h / 2) >= paintedAlpha && alphaAt(image, w - 1, h / 2) >= paintedAlpha;
}

}  // namespace vexo::test
