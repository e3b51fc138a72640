/*
 * Turns a spec into a concrete font: the two fixed-pitch designs pick their own face, and standard
 * falls through to the system face at the same size and weight.
 */
#include "VexoKesraApp/Views/KesraFontSpec.hpp"

#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QFont KesraFontSpec::font() const {
    switch (design) {
        case Design::monospaced: return VexoFonts::monospaced(points, weight);
        case Design::monospacedDigits: return VexoFonts::monospacedDigit(points, weight);
        case Design::standard: break;
    }
    return VexoFonts::system(points, weight);
}

}  // namespace vexo
