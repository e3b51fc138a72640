/*
 * Converts rectangles and points between Qt's top-left, y-down desktop coordinates and the core's
 * y-up coordinates, which are anchored at the primary screen's bottom-left corner. Each conversion
 * shifts x by the screen's left edge and mirrors y about its bottom edge, so toQt undoes toYUp.
 */
#include "VexoKesraApp/HUD/HUDCoordinateSpace.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace vexo {

HUDCoordinateSpace::HUDCoordinateSpace(const QRectF& primaryScreen)
    : originX_(primaryScreen.x()), bottomY_(primaryScreen.y() + primaryScreen.height()) {}

HUDCoordinateSpace HUDCoordinateSpace::current() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the empty QRectF puts both anchors at 0, so y-up values are Qt
    // values with y negated.
    return HUDCoordinateSpace(primary != nullptr ? QRectF(primary->geometry()) : QRectF());
}

HUDCoordinateSpace::Rect HUDCoordinateSpace::toYUp(const QRectF& rect) const {
    // With a screen at (0, 0, 1920, 1080), a Qt rectangle at y 100 and 50 high has its bottom at
    // 150, so its y-up y is 1080 − 150 = 930.
    return {rect.x() - originX_, bottomY_ - (rect.y() + rect.height()), rect.width(), rect.height()};
}

QRectF HUDCoordinateSpace::toQt(const Rect& rect) const {
    return {rect.x + originX_, bottomY_ - (rect.y + rect.height), rect.width, rect.height};
}

HUDCoordinateSpace::Point HUDCoordinateSpace::toYUp(const QPointF& point) const {
    return {point.x() - originX_, bottomY_ - point.y()};
}

QPointF HUDCoordinateSpace::toQt(const Point& point) const { return {point.x + originX_, bottomY_ - point.y}; }

}  // namespace vexo
