/*
 * Gives the English and Turkish display titles for the six HUD anchors. Only the topRight titles
 * carry a marker that the position is fixed, and only the free titles mark it as draggable.
 */
#include "VexoKesraCore/Models/HUDPositionAnchor.hpp"

namespace vexo {

std::string_view titleEN(HUDPositionAnchor value) {
    switch (value) {
        case HUDPositionAnchor::topRight:
            return "Top-Right (Fixed)";
        case HUDPositionAnchor::topLeft:
            return "Top-Left";
        case HUDPositionAnchor::topCenter:
            return "Top-Center";
        case HUDPositionAnchor::bottomRight:
            return "Bottom-Right";
        case HUDPositionAnchor::bottomLeft:
            return "Bottom-Left";
        case HUDPositionAnchor::free:
            return "Free / Draggable";
    }
    // An out-of-range value, such as one cast from an integer, gets an empty title rather than
    // reaching the end of the function without a return.
    return {};
}

std::string_view titleTR(HUDPositionAnchor value) {
    switch (value) {
        case HUDPositionAnchor::topRight:
            return "Sağ Üst (Sabit)";
        case HUDPositionAnchor::topLeft:
            return "Sol Üst";
        case HUDPositionAnchor::topCenter:
            return "Üst Orta";
        case HUDPositionAnchor::bottomRight:
            return "Sağ Alt";
        case HUDPositionAnchor::bottomLeft:
            return "Sol Alt";
        case HUDPositionAnchor::free:
            return "Serbest (Sürüklenebilir)";
    }
    // Uses the same empty fallback as the English titles.
    return {};
}

}  // namespace vexo
