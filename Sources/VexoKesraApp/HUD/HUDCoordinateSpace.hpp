#pragma once

#include <QPointF>
#include <QRectF>

#include "VexoKesraCore/Services/HUDGeometryCalculator.hpp"

namespace vexo {

/// The one conversion between the core's screen coordinates and Qt's. The core (HUD geometry,
/// stored HUD origins, the HUD controller) counts from the primary screen's bottom-left corner
/// with y growing upwards; Qt counts from the virtual desktop's top-left with y growing
/// downwards. A rectangle keeps its size; its y-up origin is its bottom-left corner.
class HUDCoordinateSpace {
public:
    using Rect = HUDGeometryCalculator::Rect;
    struct Point {
        double x{};
        double y{};
        bool operator==(const Point&) const = default;
    };

    /// `primaryScreen` is the primary screen's geometry in Qt coordinates.
    explicit HUDCoordinateSpace(const QRectF& primaryScreen);
    /// The space of this application's primary screen (an empty geometry without screens).
    static HUDCoordinateSpace current();

    Rect toYUp(const QRectF& rect) const;
    QRectF toQt(const Rect& rect) const;
    Point toYUp(const QPointF& point) const;
    QPointF toQt(const Point& point) const;

private:
    double originX_;
    /// The primary screen's bottom edge in Qt coordinates: y-up 0.
    double bottomY_;
};

}  // namespace vexo
