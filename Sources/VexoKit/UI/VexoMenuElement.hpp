#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoMenuModifiers.hpp"

namespace vexo {

/// One entry of a menu an application describes for the main-menu controller: a command, a
/// separator or a submenu whose content is made anew each time it opens. Every closure runs on
/// the main thread, may be kept for the menu's life and is called again and again.
class VexoMenuElement {
public:
    struct Item {
        /// Asked when the item is made, whenever its menu is about to open and at every validation.
        std::function<std::string()> title;
        /// One character, or empty for none; the modifiers count only with a key.
        std::string keyEquivalent;
        VexoMenuModifiers modifiers;
        /// Absent: always enabled.
        std::function<bool()> isEnabled;
        /// Absent: never hidden. A hidden item is also disabled.
        std::function<bool()> isHidden;
        /// Disabled while a text field or view being edited has the focus, so that a plain-key
        /// shortcut does not steal typing.
        bool skipWhenEditingText = false;
        std::function<void()> action;
    };
    struct Divider {
        std::function<bool()> isHidden;
    };
    struct Submenu {
        std::function<std::string()> title;
        std::function<std::vector<VexoMenuElement>()> items;
    };

    static VexoMenuElement item(std::function<std::string()> title, std::string keyEquivalent,
                                VexoMenuModifiers modifiers, std::function<bool()> isEnabled,
                                std::function<bool()> isHidden, bool skipWhenEditingText,
                                std::function<void()> action);
    static VexoMenuElement divider(std::function<bool()> isHidden = {});
    static VexoMenuElement submenu(std::function<std::string()> title,
                                   std::function<std::vector<VexoMenuElement>()> items);

    /// The "Language" / "Dil" submenu: "System Language (<native name of the system's language>)",
    /// a separator, then the 37 languages by English name; a check mark before the system item
    /// while the stored choice is "system", else before the language `current()` gives. Choosing
    /// stores the choice, announces it and hands the language now in effect to `onSelect` (for the
    /// system item the resolved system language, while "system" stays stored).
    static VexoMenuElement languageSubmenu(std::function<VexoLanguage()> current,
                                           std::function<void(VexoLanguage)> onSelect);

    std::variant<Item, Divider, Submenu> value;
};

}  // namespace vexo
