#pragma once

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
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
