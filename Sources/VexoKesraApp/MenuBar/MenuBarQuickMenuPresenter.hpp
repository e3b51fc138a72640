#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The tray item's quick menu: its rows, titles, check marks and submenus from the HUD settings,
/// the sampling state and the installed siblings. Built afresh every time the menu shows. Pure.
struct MenuBarQuickMenuPresenter {
    enum class Action {
        none,
        toggleHUD,
        /// A submenu item whose represented value is a `HUDPreset`'s raw value.
        applyPreset,
        /// … a `HUDPositionAnchor`'s raw value.
        selectAnchor,
        /// … a `HUDLayoutMode`'s raw value.
        selectLayout,
        toggleLock,
        toggleClickThrough,
        toggleHoverFade,
        togglePause,
        openStudio,
        memraOffload,
        memraThaw,
        memraDiskLab,
        haltFrozen,
        haltCrosshair,
        quit,
    };

    struct Row {
        enum class Kind { item, separator, submenu };

        Kind kind = Kind::item;
        std::string title;
        Action action = Action::none;
        /// Shows a check mark (no value: the item has none).
        std::optional<bool> isChecked;
        /// The raw value a submenu item carries.
        std::string representedValue;
        /// The shortcut shown beside the item ("Ctrl+Q"); empty for none.
        std::string keyEquivalent;
        std::vector<Row> children;

        bool operator==(const Row&) const = default;
    };

    struct Input {
        HUDSettings hud = HUDSettings::defaultRecord();
        bool isPaused = false;
        bool isVexoMemraInstalled = false;
        bool isVexoHaltInstalled = false;
        /// Applications VexoMemra froze (the suite's virtual-memory summary).
        std::int64_t frozenAppCount = 0;
        /// VexoHalt's count of problem applications, when it has a fresh status.
        std::optional<std::int64_t> haltProblematicCount;
        VexoLanguage language = VexoLanguage::en;

        bool operator==(const Input&) const = default;
    };

    static std::vector<Row> rows(const Input& input);
};

}  // namespace vexo
