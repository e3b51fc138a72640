/*
 * Turns a descriptor into a `QFont` by choosing the kit's font factory for its design, passing the
 * size and weight on unchanged.
 */
#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"

#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QFont KesraFontDescriptor::font() const {
    switch (design) {
        case Design::monospaced: return VexoFonts::monospaced(points, weight);
        case Design::monospacedDigits: return VexoFonts::monospacedDigit(points, weight);
        // `standard`, and any value outside the enum, falls through to the system face.
        case Design::standard: break;
    }
    return VexoFonts::system(points, weight);
}

}  // namespace vexo
