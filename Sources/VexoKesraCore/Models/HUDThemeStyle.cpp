/*
 * Gives the English and Turkish display titles for the three HUD themes. tintrelle keeps the same
 * title in both languages.
 */
#include "VexoKesraCore/Models/HUDThemeStyle.hpp"

namespace vexo {

std::string_view titleEN(HUDThemeStyle value) {
    switch (value) {
        case HUDThemeStyle::tintrelle:
            return "Vexo Tintrelle";
        case HUDThemeStyle::obsidianGlass:
            return "Obsidian HUD Glass";
        case HUDThemeStyle::crystalFrost:
            return "Deep Frost Translucent";
    }
    // A value outside the three cases gets an empty title.
    return {};
}

std::string_view titleTR(HUDThemeStyle value) {
    switch (value) {
        case HUDThemeStyle::tintrelle:
            return "Vexo Tintrelle";
        case HUDThemeStyle::obsidianGlass:
            return "Obsidyen HUD Cam";
        case HUDThemeStyle::crystalFrost:
            return "Buzlu Şeffaf Cam";
    }
    return {};
}

}  // namespace vexo
