/*
 * Converts colour notations to QColor. Hex channels are shifted out and scaled to 0-1, so 0x3366CC
 * gives 0.2, 0.4 and 0.8.
 */
#include "VexoKit/Design/ColorFromHex.hpp"

namespace vexo {

QColor colorFromHex(std::uint32_t hex, double opacity) {
    QColor color;
    color.setRgbF(static_cast<float>(((hex >> 16) & 0xFFu) / 255.0), static_cast<float>(((hex >> 8) & 0xFFu) / 255.0),
                  static_cast<float>((hex & 0xFFu) / 255.0), static_cast<float>(opacity));
    return color;
}

QColor colorFromRGB(int red, int green, int blue) { return QColor(red, green, blue); }

// The white and black helpers build an opaque colour, then replace only its alpha.
QColor whiteWithOpacity(double opacity) {
    QColor color(255, 255, 255);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor blackWithOpacity(double opacity) {
    QColor color(0, 0, 0);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace vexo
