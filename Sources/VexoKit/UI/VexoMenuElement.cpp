/*
 * Builds menu elements from closures and composes the language submenu out of them. The submenu's
 * title and item list are closures, so each opening recomputes the shown language, the resolved
 * system language and whether the stored preference is the system one, and the check marks follow
 * the state at that moment. Each item's title is a fixed string captured when that list is made.
 */
#include "VexoKit/UI/VexoMenuElement.hpp"

#include <algorithm>
#include <cctype>

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {
namespace {

// Compares byte by byte, ignoring ASCII case. Strings of different length never match, and each
// byte is widened through unsigned char so tolower gets a valid value.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A UTF-8 check mark plus a space, put in front of the checked entry's text.
constexpr std::string_view checkMark = "\u2713 ";

}  // namespace

VexoMenuElement VexoMenuElement::item(std::function<std::string()> title, std::string keyEquivalent,
                                      VexoMenuModifiers modifiers, std::function<bool()> isEnabled,
                                      std::function<bool()> isHidden, bool skipWhenEditingText,
                                      std::function<void()> action) {
    return VexoMenuElement{Item{std::move(title), std::move(keyEquivalent), modifiers, std::move(isEnabled),
                                std::move(isHidden), skipWhenEditingText, std::move(action)}};
}

VexoMenuElement VexoMenuElement::divider(std::function<bool()> isHidden) {
    return VexoMenuElement{Divider{std::move(isHidden)}};
}

VexoMenuElement VexoMenuElement::submenu(std::function<std::string()> title,
                                         std::function<std::vector<VexoMenuElement>()> items) {
    return VexoMenuElement{Submenu{std::move(title), std::move(items)}};
}

VexoMenuElement VexoMenuElement::languageSubmenu(std::function<VexoLanguage()> current,
                                                 std::function<void(VexoLanguage)> onSelect) {
    auto title = [current] { return vexoText("Language", "Dil", current()); };
    auto items = [current, onSelect] {
        const VexoLanguage shown = current();
        const VexoLanguage system = VexoLanguage::systemResolved();
        // The stored code counts as following the system whatever its letter case.
        const bool followsSystem =
            equalsIgnoringCase(VexoLanguage::storedPreferenceCode(), VexoLanguage::systemPreferenceCode);
        std::vector<VexoMenuElement> elements;
        const std::string systemTitle = std::string(followsSystem ? checkMark : "") +
                                        vexoText("System Language", "Sistem Dili", shown) + " (" +
                                        std::string(system.nativeName()) + ")";
        // The key equivalent is empty, so the commandOnly modifiers have no effect here.
        elements.push_back(item([systemTitle] { return systemTitle; }, "", VexoMenuModifiers::commandOnly(), {}, {},
                                false, [onSelect] {
                                    // Stores the system choice, then reports the resolved system
                                    // language rather than the system marker. An empty onSelect
                                    // only skips the report.
                                    VexoLanguage::applyFollowSystem([&onSelect] {
                                        if (onSelect) onSelect(VexoLanguage::systemResolved());
                                    });
                                }));
        elements.push_back(divider());
        for (const VexoLanguage language : VexoLanguage::sortedCases()) {
            const std::string languageTitle =
                std::string(language == shown && !followsSystem ? checkMark : "") + language.displayName();
            elements.push_back(item([languageTitle] { return languageTitle; }, "", VexoMenuModifiers::commandOnly(),
                                    {}, {}, false, [language, onSelect] {
                                        // The choice is stored before onSelect is called; an empty
                                        // onSelect only skips the call.
                                        VexoLanguage::setCurrent(language);
                                        if (onSelect) onSelect(language);
                                    }));
        }
        return elements;
    };
    return submenu(std::move(title), std::move(items));
}

}  // namespace vexo
