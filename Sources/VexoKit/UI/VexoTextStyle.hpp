#pragma once

#include <QFont>

namespace vexo {

/// The platform's named text styles at their default sizes in points (the Mac's, which the
/// designs are drawn at): large title 26, title 22, title 2 17, title 3 15, headline 13 (bold),
/// body 13, callout 12, subheadline 11, footnote 10, caption 10, caption 2 10.
enum class VexoTextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

struct VexoTextStyles {
    static double points(VexoTextStyle style);
    /// The application font at the style's size with `weight`.
    static QFont font(VexoTextStyle style, QFont::Weight weight = QFont::Normal);
};

}  // namespace vexo
