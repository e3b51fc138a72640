#pragma once

#include <string>
#include <vector>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/VexoMenuModifiers.hpp"

namespace vexo {

class KesraStudioViewModel;

/// The application's command menu "VexoKesra": its six entries with their texts in the
/// interface language, shortcuts and the view-model commands they give.
struct KesraCommandMenuModel {
    enum class Command { toggleHUD, snapHUDTopRight, toggleHUDLock, toggleClickThrough, togglePause, exportCSV };

    struct Entry {
        Command command;
        std::string title;
        /// The key equivalent ("h"; empty for none) and its modifiers, as the main menu takes them
        /// (Command is Control and Option is Alt here).
        std::string keyEquivalent;
        VexoMenuModifiers modifiers;
        /// A separator stands before this entry.
        bool separatorBefore = false;
        bool operator==(const Entry&) const = default;
    };

    static constexpr const char* title = "VexoKesra";
    static std::vector<Entry> entries(VexoLanguage language);
    /// Gives the command to the view model the delegate made.
    static void perform(Command command, KesraStudioViewModel& viewModel);
};

}  // namespace vexo
