/*
 * Converts rectangles between Qt's logical pixels and X screen pixels by scaling offsets from the
 * screen's top-left corner, which both kinds of pixels place at the same spot.
 */
#include "VexoKesraApp/Desktop/ScreenPixels.hpp"

#include <cmath>

#include "VexoKesraApp/Views/KesraRounding.hpp"

namespace vexo {

QRect ScreenPixels::windowSystemRect(const QRect& logical, const QRect& screenGeometry, double ratio) {
    // NaN, infinities, zero and negative ratios fall back to 1, so nothing is scaled by them.
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // As Qt scales a window's geometry: its corner about the screen's corner, its size alone.
    const auto scaled = [ratio](int value) { return KesraRounding::roundedInt(value * ratio, value); };
    return {QPoint(screenGeometry.x() + scaled(logical.x() - screenGeometry.x()),
                   screenGeometry.y() + scaled(logical.y() - screenGeometry.y())),
            QSize(scaled(logical.width()), scaled(logical.height()))};
}

QRect ScreenPixels::logicalRect(const QRect& pixels, const QRect& screenGeometry, double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // About the screen's corner, rounded inwards.
    const auto logical = [ratio](int origin, int value, bool start) {
        // Starts round up and the exclusive end rounds down: at ratio 1.5, pixels from x 1 to an
        // exclusive end of 1082 give 0.67 → 1 and 721.33 → 721, so the right edge is 720.
        const double scaled = origin + (value - origin) / ratio;
        return KesraRounding::roundedInt(start ? std::ceil(scaled) : std::floor(scaled), origin);
    };
    return {QPoint(logical(screenGeometry.x(), pixels.left(), true), logical(screenGeometry.y(), pixels.top(), true)),
            QPoint(logical(screenGeometry.x(), pixels.x() + pixels.width(), false) - 1,
                   logical(screenGeometry.y(), pixels.y() + pixels.height(), false) - 1)};
}

}  // namespace vexo
