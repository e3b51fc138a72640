#pragma once

#include <QPointF>
#include <QRectF>

#include "VexoKit/System/VexoScreenRect.hpp"

namespace vexo {

/// A point in screen coordinates (origin at the bottom-left corner of the primary screen, y up).
struct VexoScreenPoint {
    double x = 0;
    double y = 0;
    bool operator==(const VexoScreenPoint&) const = default;
};

/// The one conversion between the screen coordinates the kit's geometry is written in (y up,
/// origin at the primary screen's bottom-left corner) and Qt's global coordinates (y down, origin
/// at the primary screen's top-left corner). Both share x; y flips about the primary screen's
/// bottom edge, so a screen above the primary one has positive y here and negative y in Qt.
struct VexoScreenCoordinates {
    /// Qt's global y of the primary screen's bottom edge (its top plus its height); 0 without a screen.
    static double baseline();

    static VexoScreenRect fromQt(const QRectF& rect, double baseline = VexoScreenCoordinates::baseline());
    static QRectF toQt(const VexoScreenRect& rect, double baseline = VexoScreenCoordinates::baseline());
    static VexoScreenPoint pointFromQt(const QPointF& point, double baseline = VexoScreenCoordinates::baseline());
    static QPointF pointToQt(const VexoScreenPoint& point, double baseline = VexoScreenCoordinates::baseline());
};

}  // namespace vexo
