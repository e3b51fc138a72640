#pragma once

#include <QFont>

namespace vexo {

/// The designer's text styles at their desktop sizes (points as pixels): headline 13 bold,
/// callout 12, subheadline 11, caption 10 and caption 2 10 medium. A weight given by the caller
/// replaces the style's own.
struct VexoTextStyle {
    static QFont headline();
    static QFont callout(QFont::Weight weight = QFont::Normal);
    static QFont subheadline(QFont::Weight weight = QFont::Normal);
    static QFont caption(QFont::Weight weight = QFont::Normal);
    static QFont caption2(QFont::Weight weight = QFont::Medium);
    /// The same sizes in the fixed-pitch design.
    static QFont subheadlineMonospaced(QFont::Weight weight = QFont::Normal);
    static QFont captionMonospaced(QFont::Weight weight = QFont::Normal);
    static QFont caption2Monospaced(QFont::Weight weight = QFont::Medium);
};

}  // namespace vexo
