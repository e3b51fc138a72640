#pragma once

#include "VexoKit/UI/VexoAppMenuController.hpp"

class QObject;

namespace vexo {

class KesraStudioViewModel;

/// The Studio window's main menu through the kit's menu controller: the application menu, Edit
/// (the standard commands, for whatever text field has the focus), the command menu "VexoKesra"
/// and Window. Every title follows the view model's language; each command asks the view model
/// when it runs.
struct KesraStudioMainMenu {
    /// The controller, a child of `parent`; its menu bar is for the Studio window to install.
    static VexoAppMenuController* make(KesraStudioViewModel& viewModel, QObject* parent);

    /// The command menu "VexoKesra" of the application's entries.
    static VexoCustomMenu commandMenu(KesraStudioViewModel& viewModel);

    /// Where the command menu stands in the menu bar (after the application and Edit menus).
    static constexpr int commandMenuIndex = 2;
};

}  // namespace vexo
