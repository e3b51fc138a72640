/*
 * Flips y about the primary screen's bottom edge to convert rectangles and points between the
 * kit's y-up coordinates and Qt's. Each flip undoes itself when the same baseline is used.
 */
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace vexo {

double VexoScreenCoordinates::baseline() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return 0;
    const QRect geometry = primary->geometry();
    return static_cast<double>(geometry.y()) + geometry.height();
}

VexoScreenRect VexoScreenCoordinates::fromQt(const QRectF& rect, double baseline) {
    // A rect's y-up origin is its bottom edge. For a primary screen at y 0 with height 1080 the
    // baseline is 1080, and a Qt rect at y 100 with height 200 becomes y 1080 − 300 = 780.
    return VexoScreenRect{rect.x(), baseline - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF VexoScreenCoordinates::toQt(const VexoScreenRect& rect, double baseline) {
    return QRectF(rect.x, baseline - (rect.y + rect.height), rect.width, rect.height);
}

VexoScreenPoint VexoScreenCoordinates::pointFromQt(const QPointF& point, double baseline) {
    return VexoScreenPoint{point.x(), baseline - point.y()};
}

QPointF VexoScreenCoordinates::pointToQt(const VexoScreenPoint& point, double baseline) {
    return QPointF(point.x, baseline - point.y);
}

}  // namespace vexo
