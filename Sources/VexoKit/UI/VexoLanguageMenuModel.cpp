/*
 * Builds the entries and title of the language menu. It keeps a control's follow-system flag in
 * step with the stored preference. It also applies a language's layout direction and locale to a
 * widget subtree.
 */
#include "VexoKit/UI/VexoLanguageMenuModel.hpp"

#include <QLocale>
#include <QWidget>

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::string VexoLanguageMenuModel::systemEntryText(VexoLanguage language) {
    // The words come in English or Turkish according to `language`. The name in parentheses is
    // always the system language's native name.
    return vexoText("System Language", "Sistem Dili", language) + " (" +
           std::string(VexoLanguage::systemResolved().nativeName()) + ")";
}

std::vector<VexoLanguageMenuModel::Entry> VexoLanguageMenuModel::entries(VexoLanguage language,
                                                                        bool isFollowingSystem) {
    std::vector<Entry> result;
    // The system entry always comes first and is checked only while following the system.
    result.push_back({std::nullopt, systemEntryText(language), isFollowingSystem});
    for (const VexoLanguage candidate : VexoLanguage::sortedCases()) {
        // While following the system, no language row is checked. Otherwise each row equal to
        // `language` is.
        result.push_back({candidate, candidate.displayName(), !isFollowingSystem && candidate == language});
    }
    return result;
}

std::string VexoLanguageMenuModel::title(VexoLanguage language) { return vexoText("Language", "Dil", language); }

VexoLanguagePickerState::VexoLanguagePickerState() : isFollowingSystem_(VexoLanguage::isFollowingSystem()) {}

bool VexoLanguagePickerState::syncFromDefaults() {
    const bool following = VexoLanguage::isFollowingSystem();
    // An unchanged preference returns false and leaves the flag alone.
    if (following == isFollowingSystem_) return false;
    isFollowingSystem_ = following;
    return true;
}

void VexoLanguagePickerState::chooseSystem(const std::function<void(VexoLanguage)>& onSelect) {
    // The flag is set before applying, so `onSelect` already sees a state that follows the system.
    isFollowingSystem_ = true;
    VexoLanguage::applyFollowSystem([&onSelect] {
        if (onSelect) onSelect(VexoLanguage::systemResolved());
    });
}

void VexoLanguagePickerState::choose(VexoLanguage language, const std::function<void(VexoLanguage)>& onSelect) {
    // The choice is stored before the flag and the callback, so `onSelect` runs with the new
    // language already current.
    VexoLanguage::setCurrent(language);
    isFollowingSystem_ = false;
    if (onSelect) onSelect(language);
}

Qt::LayoutDirection vexoLayoutDirection(VexoLanguage language) {
    return language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
}

void vexoContentLayoutDirection(QWidget& widget, VexoLanguage language) {
    widget.setLayoutDirection(vexoLayoutDirection(language));
}

void vexoLocaleEnvironment(QWidget& widget, VexoLanguage language) {
    widget.setLocale(QLocale(QString::fromUtf8(language.rawValue().data(), static_cast<qsizetype>(language.rawValue().size()))));
}

}  // namespace vexo
