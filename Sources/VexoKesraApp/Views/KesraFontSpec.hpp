#pragma once

#include <QFont>

namespace vexo {

/// A font as the designs name it: a size in points, a weight and a design (the system face, the
/// fixed-pitch face, or the system face with digits of one width). The text styles are the
/// platform's defaults at their usual sizes: caption and caption 2 10 points, subheadline 11,
/// callout 12, body 13.
struct KesraFontSpec {
    enum class Design { standard, monospaced, monospacedDigits };

    double points = 13;
    QFont::Weight weight = QFont::Normal;
    Design design = Design::standard;

    static constexpr double captionPoints = 10;
    static constexpr double caption2Points = 10;
    static constexpr double subheadlinePoints = 11;
    static constexpr double calloutPoints = 12;
    static constexpr double bodyPoints = 13;

    static KesraFontSpec caption(QFont::Weight weight = QFont::Normal, Design design = Design::standard) {
        return {captionPoints, weight, design};
    }
    static KesraFontSpec caption2(QFont::Weight weight = QFont::Normal, Design design = Design::standard) {
        return {caption2Points, weight, design};
    }
    static KesraFontSpec subheadline(QFont::Weight weight = QFont::Normal) { return {subheadlinePoints, weight}; }
    static KesraFontSpec callout(QFont::Weight weight = QFont::Normal) { return {calloutPoints, weight}; }
    static KesraFontSpec body(QFont::Weight weight = QFont::Normal) { return {bodyPoints, weight}; }

    QFont font() const;

    bool operator==(const KesraFontSpec&) const = default;
};

}  // namespace vexo
