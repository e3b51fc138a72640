#pragma once

#include <cstdint>

#include <QColor>

namespace vexo {

/// A colour from a 24-bit number laid out as 0xRRGGBB, in sRGB, with the opacity as given
/// (not clamped here). Bits above the low 24 are ignored.
QColor colorFromHex(std::uint32_t hex, double opacity);

/// An opaque sRGB colour from 0-255 components.
QColor colorFromRGB(int red, int green, int blue);

/// White with the given opacity.
QColor whiteWithOpacity(double opacity);

/// Black with the given opacity.
QColor blackWithOpacity(double opacity);

}  // namespace vexo
