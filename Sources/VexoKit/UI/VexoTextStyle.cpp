/*
 * Maps each named text style to its point size and builds the application font at that size
 * through VexoFonts::system.
 */
#include "VexoKit/UI/VexoTextStyle.hpp"

#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

double VexoTextStyles::points(VexoTextStyle style) {
    switch (style) {
        case VexoTextStyle::largeTitle: return 26;
        case VexoTextStyle::title: return 22;
        case VexoTextStyle::title2: return 17;
        case VexoTextStyle::title3: return 15;
        case VexoTextStyle::headline: return 13;
        case VexoTextStyle::body: return 13;
        case VexoTextStyle::callout: return 12;
        case VexoTextStyle::subheadline: return 11;
        case VexoTextStyle::footnote: return 10;
        case VexoTextStyle::caption: return 10;
        case VexoTextStyle::caption2: return 10;
    }
    // Reached only for a value outside the enumerators, which falls back to the body size of 13.
    return 13;
}

QFont VexoTextStyles::font(VexoTextStyle style, QFont::Weight weight) {
    return VexoFonts::system(points(style), weight);
}

}  // namespace vexo
