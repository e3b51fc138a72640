#pragma once

#include <string>
#include <vector>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraCore/Models/HUDLayoutMode.hpp"
#include "VexoKesraCore/Models/HUDPositionAnchor.hpp"
#include "VexoKesraCore/Models/HUDPreset.hpp"

namespace vexo {

class KesraStudioViewModel;
class VexoSuiteCommandBus;

/// The HUD's context menu: presets, anchors and layouts (the current ones marked "✓ "), lock and
/// click-through, the VexoMemra commands while it is installed, opening the Studio and hiding the
/// HUD. Titles and marks reflect the settings of the moment the menu is built.
struct HUDContextMenuPresenter {
    struct Action {
        enum class Kind {
            none,
            applyPreset,
            setAnchor,
            setLayout,
            togglePositionLock,
            toggleClickThrough,
            memraSmartOffload,
            memraOpenDiskLab,
            openStudio,
            hideHUD,
        };
        Kind kind = Kind::none;
        HUDPreset preset{};
        HUDPositionAnchor anchor{};
        HUDLayoutMode layout{};
        bool operator==(const Action&) const = default;
    };

    struct Entry {
        enum class Kind { item, submenu, divider };
        Kind kind = Kind::item;
        std::string title;
        Action action;
        std::vector<Entry> children;
        bool operator==(const Entry&) const = default;
    };

    static std::vector<Entry> entries(const DesktopHUDInput& input);
    /// Carries the action out through the view model's commands, or sends VexoMemra's command
    /// through `bus`, from this application.
    static void perform(const Action& action, KesraStudioViewModel& viewModel, VexoSuiteCommandBus& bus);
};

}  // namespace vexo
