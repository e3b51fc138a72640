#include "VexoKesraApp/HUD/HUDCompositorPlacement.hpp"

#include <cmath>

#include "VexoKesraApp/Views/KesraRounding.hpp"

namespace vexo {

HUDCompositorPlacement::~HUDCompositorPlacement() = default;

QRect HUDCompositorPlacement::windowSystemRect(const QRect& logical, const QRect& screenGeometry, double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // As Qt scales a window's geometry: its corner about the screen's corner, its size alone.
    const auto scaled = [ratio](int value) { return KesraRounding::roundedInt(value * ratio, value); };
    return {QPoint(screenGeometry.x() + scaled(logical.x() - screenGeometry.x()),
                   screenGeometry.y() + scaled(logical.y() - screenGeometry.y())),
            QSize(scaled(logical.width()), scaled(logical.height()))};
}

QRect HUDCompositorPlacement::windowRect(const QRect& hud, QSize minimum, bool fromBottom) {
    QRect window = hud;
    if (window.width() < minimum.width()) window.setWidth(minimum.width());
    if (window.height() < minimum.height()) {
        if (fromBottom) {
            window.setTop(hud.bottom() + 1 - minimum.height());
        } else {
            window.setHeight(minimum.height());
        }
    }
    return window;
}

QRect HUDCompositorPlacement::logicalRect(const QRect& pixels, const QRect& screenGeometry, double ratio) {
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // About the screen's corner, rounded inwards.
    const auto logical = [ratio](int origin, int value, bool start) {
        const double scaled = origin + (value - origin) / ratio;
        return KesraRounding::roundedInt(start ? std::ceil(scaled) : std::floor(scaled), origin);
    };
    return {QPoint(logical(screenGeometry.x(), pixels.left(), true), logical(screenGeometry.y(), pixels.top(), true)),
            QPoint(logical(screenGeometry.x(), pixels.x() + pixels.width(), false) - 1,
                   logical(screenGeometry.y(), pixels.y() + pixels.height(), false) - 1)};
}

QRect HUDCompositorPlacement::usableGeometry(const QRect& screenGeometry, double ratio, const QRect& available,
                                            const std::vector<QRect>& areas) {
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    const QRect screenPixels = windowSystemRect(screenGeometry, screenGeometry, ratio);
    for (const QRect& area : areas) {
        if (!screenPixels.contains(area)) continue;
        const QRect both = available.intersected(logicalRect(area, screenGeometry, ratio));
        return both.isEmpty() ? available : both;
    }
    return available;
}

}  // namespace vexo
