#pragma once

#include <QFont>

#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

/// A font as the designs name it: a size in points, a weight and a design (the system face, the
/// fixed-pitch face, or the system face with digits of one width). The named text styles take the
/// kit's sizes (`VexoTextStyles`).
struct KesraFontDescriptor {
    enum class Design { standard, monospaced, monospacedDigits };

    double points = 13;
    QFont::Weight weight = QFont::Normal;
    Design design = Design::standard;

    /// The sizes of the named styles, for specs that combine one with another design.
    static constexpr double subheadlinePoints = 11;
    static constexpr double bodyPoints = 13;

    static KesraFontDescriptor style(VexoTextStyle style, QFont::Weight weight = QFont::Normal,
                               Design design = Design::standard) {
        return {VexoTextStyles::points(style), weight, design};
    }
    static KesraFontDescriptor caption(QFont::Weight weight = QFont::Normal, Design design = Design::standard) {
        return style(VexoTextStyle::caption, weight, design);
    }
    static KesraFontDescriptor caption2(QFont::Weight weight = QFont::Normal, Design design = Design::standard) {
        return style(VexoTextStyle::caption2, weight, design);
    }
    static KesraFontDescriptor subheadline(QFont::Weight weight = QFont::Normal) {
        return style(VexoTextStyle::subheadline, weight);
    }
    static KesraFontDescriptor callout(QFont::Weight weight = QFont::Normal) { return style(VexoTextStyle::callout, weight); }
    static KesraFontDescriptor body(QFont::Weight weight = QFont::Normal) { return style(VexoTextStyle::body, weight); }

    QFont font() const;

    bool operator==(const KesraFontDescriptor&) const = default;
};

}  // namespace vexo
