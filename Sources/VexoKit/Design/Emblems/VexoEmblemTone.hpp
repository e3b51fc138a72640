#pragma once

#include <QColor>

#include "VexoKit/Design/Emblems/VexoFlatPaint.hpp"

namespace vexo {

/// The two colours an emblem is drawn with, and its named paints. On a white-glass tone the
/// details painted with `onPrimaryAccent` or `cutout` are holes through the white shapes.
struct VexoEmblemTone {
    QColor primaryColor;
    QColor accentColor;
    bool isWhiteGlass = false;

    /// White at 0.98 with accent white at 0.72: the tone of every rendered emblem bitmap.
    static const VexoEmblemTone& whiteGlass();
    static VexoEmblemTone flatLight(const QColor& primary, const QColor& accent);

    VexoFlatPaint primary() const;
    VexoFlatPaint accent() const;
    VexoFlatPaint mid() const;
    VexoFlatPaint soft() const;
    VexoFlatPaint stroke() const;
    VexoFlatPaint primaryAlpha(double alpha) const;
    VexoFlatPaint accentAlpha(double alpha) const;
    VexoFlatPaint onPrimaryAccent() const;
    /// Strength × 1.15 clamped to 0.55…1 on white glass; light grey at alpha `strength` otherwise.
    VexoFlatPaint cutout(double strength) const;
};

}  // namespace vexo
