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

}  // namespace vexo
