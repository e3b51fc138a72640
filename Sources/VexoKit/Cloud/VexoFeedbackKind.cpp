/*
 * Gives each feedback kind its display title in English or Turkish and the name of the system
 * symbol shown beside it.
 */
#include "VexoKit/Cloud/VexoFeedbackKind.hpp"

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::string title(VexoFeedbackKind kind, VexoLanguage language) {
    switch (kind) {
        case VexoFeedbackKind::bug: return vexoText("Bug Report", "Hata Bildirimi", language);
        case VexoFeedbackKind::feature: return vexoText("Feature & Improvement", "Özellik & İyileştirme", language);
        case VexoFeedbackKind::newApp: return vexoText("New App Idea", "Yeni Program Fikri", language);
        case VexoFeedbackKind::general: return vexoText("General Feedback", "Genel Görüş", language);
    }
    // Each switch handles all four kinds; the trailing returns give an empty title or symbol only
    // for a value outside the enumeration.
    return {};
}

std::string_view symbolName(VexoFeedbackKind kind) {
    switch (kind) {
        case VexoFeedbackKind::bug: return "ladybug.fill";
        case VexoFeedbackKind::feature: return "sparkles";
        case VexoFeedbackKind::newApp: return "lightbulb.fill";
        case VexoFeedbackKind::general: return "bubble.left.and.bubble.right.fill";
    }
    return {};
}

}  // namespace vexo
