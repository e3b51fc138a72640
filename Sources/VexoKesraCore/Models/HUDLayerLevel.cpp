/*
 * Gives the English and Turkish display titles for the two HUD layer levels.
 */
#include "VexoKesraCore/Models/HUDLayerLevel.hpp"

namespace vexo {

std::string_view titleEN(HUDLayerLevel value) {
    switch (value) {
        case HUDLayerLevel::alwaysOnTop:
            return "Always on Top";
        case HUDLayerLevel::desktopWidget:
            return "Desktop Wallpaper Level";
    }
    // Reached only for a value outside the two cases, such as one cast from an integer. Such a
    // value gets an empty title.
    return {};
}

std::string_view titleTR(HUDLayerLevel value) {
    switch (value) {
        case HUDLayerLevel::alwaysOnTop:
            return "Her Zaman Üstte";
        case HUDLayerLevel::desktopWidget:
            return "Masaüstü Katmanı";
    }
    return {};
}

}  // namespace vexo
