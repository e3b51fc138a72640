#include "VexoKit/UI/DevicePixelStamp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTransform>

namespace vexo {

namespace {

struct Picture {
    QByteArray key;
    QSizeF size;
    double scale;
    /// Where the drawing's top left corner falls in the picture, in device pixels.
    QPointF offset;
    QImage image;
    /// When it was last drawn, in draws of this thread.
    std::uint64_t lastUse;
};

}  // namespace

QByteArray DevicePixelStamp::key(const char* kind, std::initializer_list<double> values) {
    QByteArray key(kind);
    key.append('/');
    key.append(reinterpret_cast<const char*>(values.begin()), static_cast<qsizetype>(values.size() * sizeof(double)));
    return key;
}

void DevicePixelStamp::paint(QPainter& painter, const QRectF& bounds, const QByteArray& key,
                             const std::function<void(QPainter&)>& draw) {
    const auto drawDirectly = [&] {
        painter.save();
        draw(painter);
        painter.restore();
    };
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || scale != device.m22() || !(scale > 0) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        drawDirectly();
        return;
    }
    // The drawing with room for its antialiased edge, in whole device pixels; a picture is made
    // for a shape of a reasonable size only.
    constexpr double edge = 2;
    constexpr double largest = 4096;
    const QRectF area = device.mapRect(bounds).adjusted(-edge, -edge, edge, edge);
    if (!bounds.isValid() || !(std::abs(area.left()) < 1e6 && std::abs(area.top()) < 1e6) ||
        !(area.width() <= largest && area.height() <= largest)) {
        drawDirectly();
        return;
    }
    const QPoint origin(static_cast<int>(std::floor(area.left())), static_cast<int>(std::floor(area.top())));
    const QPointF offset = device.map(bounds.topLeft()) - QPointF(origin);

    thread_local std::vector<Picture> pictures;
    thread_local std::uint64_t draws = 0;
    auto found = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& picture) {
        return picture.scale == scale && picture.offset == offset && picture.size == bounds.size() && picture.key == key;
    });
    if (found == pictures.end()) {
        const QSize pixels(static_cast<int>(std::ceil(area.right())) - origin.x(),
                           static_cast<int>(std::ceil(area.bottom())) - origin.y());
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter imagePainter(&image);
            imagePainter.setTransform(device * QTransform::fromTranslate(-origin.x(), -origin.y()));
            draw(imagePainter);
        }
        Picture picture{key, bounds.size(), scale, offset, std::move(image), 0};
        if (pictures.size() < kept) {
            found = pictures.insert(pictures.end(), std::move(picture));
        } else {
            // The one drawn longest ago makes room.
            found = std::min_element(pictures.begin(), pictures.end(),
                                     [](const Picture& a, const Picture& b) { return a.lastUse < b.lastUse; });
            *found = std::move(picture);
        }
    }
    found->lastUse = ++draws;
    // Copied pixel for pixel: the world transform undoes what the device adds to it.
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.drawImage(origin, found->image);
    painter.restore();
}

}  // namespace vexo
