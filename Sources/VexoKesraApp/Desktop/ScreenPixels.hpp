#pragma once

#include <QRect>

namespace vexo {

/// Rectangles in Qt's device-independent pixels and in pixels of the X screen, one way and the
/// other, on a screen whose geometry is `screenGeometry` and whose device pixel ratio is `ratio`
/// (a ratio that is not a positive number counts as 1). Qt keeps a screen's top-left corner in X
/// pixels and scales from there.
struct ScreenPixels {
    /// `logical` (Qt's pixels) in pixels of the X screen.
    static QRect windowSystemRect(const QRect& logical, const QRect& screenGeometry, double ratio);
    /// The other way: `pixels` of the X screen in Qt's pixels, rounded inwards.
    static QRect logicalRect(const QRect& pixels, const QRect& screenGeometry, double ratio);
};

}  // namespace vexo
