#pragma once

#include <QColor>

namespace vexo {

/// `color` drawn at `opacity` (0 to 1) in place of its own alpha.
inline QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace vexo
