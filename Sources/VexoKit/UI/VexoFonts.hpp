#pragma once

#include <QFont>

namespace vexo {

/// Fonts by the designer's point sizes: one point is one device-independent pixel, so a size
/// becomes the font's pixel size (rounded to whole pixels; never below 1). On the application's
/// thread each font is made once per pixel size and weight and handed out again, until the
/// application font, the fixed-pitch font or the installed fonts change.
struct VexoFonts {
    /// The whole pixel size for a point size; NaN, infinities and sizes below 1 give 1.
    static int pixelSize(double points);
    /// The application font at `points`, with the weight.
    static QFont system(double points, QFont::Weight weight = QFont::Normal);
    /// The system's fixed-pitch font at `points` (the "monospaced" design).
    static QFont monospaced(double points, QFont::Weight weight = QFont::Normal);
    /// A font whose ten digits share one advance, for readings that change every second: the
    /// application font when its digits already do, else DejaVu Sans (which has tabular figures),
    /// else the fixed-pitch font.
    static QFont monospacedDigit(double points, QFont::Weight weight = QFont::Normal);
    /// True when the ten digits of the font have one advance.
    static bool hasUniformDigits(const QFont& font);
};

}  // namespace vexo
