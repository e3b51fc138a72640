/*
 * Gives each filter chip of the model browser its display title.
 */
#include "VexoKit/Cloud/VexoAIModelFilterCategory.hpp"

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::string title(VexoAIModelFilterCategory category, VexoLanguage language) {
    // vexoText takes the English title first and the Turkish one second. Morvane bypasses it and
    // is never translated.
    switch (category) {
        case VexoAIModelFilterCategory::all:
            return vexoText("All", "Tümü", language);
        case VexoAIModelFilterCategory::morvane:
            return "Morvane";
        case VexoAIModelFilterCategory::cloud:
            return vexoText("Cloud", "Bulut", language);
        case VexoAIModelFilterCategory::local:
            return vexoText("Local", "Yerel", language);
        case VexoAIModelFilterCategory::installed:
            return vexoText("Installed", "Yüklü", language);
        case VexoAIModelFilterCategory::reasoning:
            return vexoText("Reasoning", "Akıl Yürütme", language);
        case VexoAIModelFilterCategory::vision:
            return vexoText("Vision", "Görsel", language);
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer, and
    // gives an empty title.
    return {};
}

}  // namespace vexo
