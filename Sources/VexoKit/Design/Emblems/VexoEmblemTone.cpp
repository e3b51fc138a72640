/*
 * Defines the two emblem tones and the named paints derived from their two colours. Each paint is
 * either a colour (a tone colour at a chosen alpha) or, on white glass, a cut-out, so that steps
 * can ask for a role without knowing which tone is in use.
 */
#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"

#include <algorithm>

namespace vexo {
namespace {

// Takes the colour by value and returns the changed copy, so the caller's colour is left alone.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

// A function-local static, built once and shared by reference with every caller.
const VexoEmblemTone& VexoEmblemTone::whiteGlass() {
    static const VexoEmblemTone tone{.primaryColor = withAlpha(Qt::white, 0.98),
                                     .accentColor = withAlpha(Qt::white, 0.72),
                                     .isWhiteGlass = true};
    return tone;
}

VexoEmblemTone VexoEmblemTone::flatLight(const QColor& primary, const QColor& accent) {
    return {.primaryColor = primary, .accentColor = accent, .isWhiteGlass = false};
}

VexoFlatPaint VexoEmblemTone::primary() const {
    return VexoFlatPaint::color(primaryColor);
}

VexoFlatPaint VexoEmblemTone::accent() const {
    return VexoFlatPaint::color(accentColor);
}

VexoFlatPaint VexoEmblemTone::mid() const {
    // Unlike `soft` and `stroke`, this alpha is the same on both tones.
    return primaryAlpha(0.46);
}

VexoFlatPaint VexoEmblemTone::soft() const {
    return primaryAlpha(isWhiteGlass ? 0.16 : 0.11);
}

VexoFlatPaint VexoEmblemTone::stroke() const {
    return primaryAlpha(isWhiteGlass ? 0.42 : 0.28);
}

VexoFlatPaint VexoEmblemTone::primaryAlpha(double alpha) const {
    return VexoFlatPaint::color(withAlpha(primaryColor, alpha));
}

VexoFlatPaint VexoEmblemTone::accentAlpha(double alpha) const {
    return VexoFlatPaint::color(withAlpha(accentColor, alpha));
}

VexoFlatPaint VexoEmblemTone::onPrimaryAccent() const {
    // On white glass this is a strong hole through the white shape; on other tones it is the plain
    // accent colour.
    return isWhiteGlass ? VexoFlatPaint::cutout(0.86) : accent();
}

VexoFlatPaint VexoEmblemTone::cutout(double strength) const {
    // Examples: a strength of 0.6 gives 0.69; 0.3 gives 0.345, which is raised to 0.55; 0.9 gives
    // 1.035, which is capped at 1.
    if (isWhiteGlass) return VexoFlatPaint::cutout(std::clamp(strength * 1.15, 0.55, 1.0));
    // On a flat tone a "cut-out" is a light grey drawn over the shape, with `strength` used
    // directly as its alpha.
    return VexoFlatPaint::color(withAlpha(QColor(238, 241, 247), strength));
}

}  // namespace vexo
