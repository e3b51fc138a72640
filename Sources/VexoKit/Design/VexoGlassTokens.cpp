/*
 * Defines the glass look's shared colours, each built on its first call and returned by reference.
 * Eight are white at a fixed opacity, made through whiteWithOpacity, and five are RGB colours made
 * through colorFromRGB.
 */
#include "VexoKit/Design/VexoGlassTokens.hpp"

#include "VexoKit/Design/ColorFromHex.hpp"

namespace vexo {

// Function-local statics: made once on first use, thread-safe, never released.
const QColor& VexoGlassTokens::surface1() { static const QColor c = whiteWithOpacity(0.06); return c; }
const QColor& VexoGlassTokens::surface2() { static const QColor c = whiteWithOpacity(0.10); return c; }
const QColor& VexoGlassTokens::surface3() { static const QColor c = whiteWithOpacity(0.16); return c; }
// Each border is more opaque than the surface it edges (0.14 over 0.06 or 0.10, and 0.28 over
// 0.16), so the edge reads lighter than the fill.
const QColor& VexoGlassTokens::borderSubtle() { static const QColor c = whiteWithOpacity(0.14); return c; }
const QColor& VexoGlassTokens::borderStrong() { static const QColor c = whiteWithOpacity(0.28); return c; }
// The text colours step down from 0.96 to 0.72 to 0.50, so primary, secondary and muted text
// differ only in how much of the ground shows through.
const QColor& VexoGlassTokens::textPrimary() { static const QColor c = whiteWithOpacity(0.96); return c; }
const QColor& VexoGlassTokens::textSecondary() { static const QColor c = whiteWithOpacity(0.72); return c; }
const QColor& VexoGlassTokens::textMuted() { static const QColor c = whiteWithOpacity(0.50); return c; }
// The status and accent colours take channels from 0 to 255, unlike the white tokens above, which
// take an opacity from 0 to 1.
const QColor& VexoGlassTokens::success() { static const QColor c = colorFromRGB(62, 230, 168); return c; }
const QColor& VexoGlassTokens::warning() { static const QColor c = colorFromRGB(255, 184, 77); return c; }
const QColor& VexoGlassTokens::danger() { static const QColor c = colorFromRGB(255, 100, 124); return c; }
const QColor& VexoGlassTokens::accentViolet() { static const QColor c = colorFromRGB(169, 139, 255); return c; }
const QColor& VexoGlassTokens::accentCyan() { static const QColor c = colorFromRGB(56, 232, 255); return c; }

}  // namespace vexo
