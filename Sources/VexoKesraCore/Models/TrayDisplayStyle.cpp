/*
 * Gives each menu-bar drawing style its English and Turkish title.
 */
#include "VexoKesraCore/Models/TrayDisplayStyle.hpp"

namespace vexo {

std::string_view titleEN(TrayDisplayStyle value) {
    switch (value) {
        case TrayDisplayStyle::stackedPro:
            return "Stacked 2-Line (Pro)";
        case TrayDisplayStyle::compactInline:
            return "Compact Inline";
        case TrayDisplayStyle::sparklinePro:
            return "Live Sparkline + Values";
        case TrayDisplayStyle::iconOnly:
            return "Icon Only";
    }
    // A value outside the four styles gets an empty title rather than a fallback, so a caller
    // shows blank text.
    return {};
}

// An added style needs a case here as well as in titleEN, or it is titled empty.
std::string_view titleTR(TrayDisplayStyle value) {
    switch (value) {
        case TrayDisplayStyle::stackedPro:
            return "İki Satır Pro";
        case TrayDisplayStyle::compactInline:
            return "Kompakt Tek Satır";
        case TrayDisplayStyle::sparklinePro:
            return "Canlı Grafik + Değer";
        case TrayDisplayStyle::iconOnly:
            return "Sadece İkon";
    }
    return {};
}

}  // namespace vexo
