/*
 * Maps each GPU memory swap-risk level to its English and Turkish title. A value outside the three
 * cases gets the safe level's title.
 */
#include "VexoKesraCore/Models/MetalSwapRiskLevel.hpp"

namespace vexo {

std::string_view titleEN(MetalSwapRiskLevel level) {
    switch (level) {
        case MetalSwapRiskLevel::safe:
            return "LLM Ready";
        case MetalSwapRiskLevel::tight:
            return "Tight Headroom";
        case MetalSwapRiskLevel::swapping:
            return "Swap Risk";
    }
    // Reached only for a value outside the enum's cases, which then reads as ready.
    return "LLM Ready";
}

std::string_view titleTR(MetalSwapRiskLevel level) {
    switch (level) {
        case MetalSwapRiskLevel::safe:
            return "LLM Hazır";
        case MetalSwapRiskLevel::tight:
            return "Sınıra Yakın";
        case MetalSwapRiskLevel::swapping:
            return "Swap Riski";
    }
    return "LLM Hazır";
}

}  // namespace vexo
