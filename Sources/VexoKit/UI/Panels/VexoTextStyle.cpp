/*
 * Maps each named text style to a system or fixed-pitch font at a fixed point size through
 * VexoFonts, passing the caller's weight straight through. Headline takes no weight and is always
 * 13 bold.
 */
#include "VexoKit/UI/Panels/VexoTextStyle.hpp"

#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QFont VexoTextStyle::headline() { return VexoFonts::system(13, QFont::Bold); }
QFont VexoTextStyle::callout(QFont::Weight weight) { return VexoFonts::system(12, weight); }
QFont VexoTextStyle::subheadline(QFont::Weight weight) { return VexoFonts::system(11, weight); }
QFont VexoTextStyle::caption(QFont::Weight weight) { return VexoFonts::system(10, weight); }
// caption and caption2 share size 10 and differ only in the default weight the header gives them,
// Normal against Medium.
QFont VexoTextStyle::caption2(QFont::Weight weight) { return VexoFonts::system(10, weight); }
QFont VexoTextStyle::subheadlineMonospaced(QFont::Weight weight) { return VexoFonts::monospaced(11, weight); }
QFont VexoTextStyle::captionMonospaced(QFont::Weight weight) { return VexoFonts::monospaced(10, weight); }
QFont VexoTextStyle::caption2Monospaced(QFont::Weight weight) { return VexoFonts::monospaced(10, weight); }

}  // namespace vexo
