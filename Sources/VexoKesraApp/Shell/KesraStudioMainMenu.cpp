/*
 * Builds the Studio window's menu controller around one command menu taken from the command model.
 * The entries' order, separators and key equivalents are read once from the English list. Each
 * item's title and action are closures that look up the command and the view model when called, so
 * titles follow the current language after a menu refresh. Both closures hold a reference to the
 * view model, which must outlive the controller.
 */
#include "VexoKesraApp/Shell/KesraStudioMainMenu.hpp"

#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

VexoCustomMenu KesraStudioMainMenu::commandMenu(KesraStudioViewModel& viewModel) {
    std::vector<VexoMenuElement> elements;
    for (const auto& entry : KesraCommandMenuModel::entries(VexoLanguage::en)) {
        if (entry.separatorBefore) elements.push_back(VexoMenuElement::divider());
        const auto command = entry.command;
        // Gives an empty title when the current language's list has no entry for the command.
        auto title = [&viewModel, command] {
            for (const auto& current : KesraCommandMenuModel::entries(viewModel.language())) {
                if (current.command == command) return current.title;
            }
            return std::string();
        };
        elements.push_back(VexoMenuElement::item(std::move(title), entry.keyEquivalent, entry.modifiers, {}, {}, false,
                                                 [&viewModel, command] {
                                                     KesraCommandMenuModel::perform(command, viewModel);
                                                 }));
    }
    return VexoCustomMenu(KesraCommandMenuModel::title, std::move(elements));
}

VexoAppMenuController* KesraStudioMainMenu::make(KesraStudioViewModel& viewModel, QObject* parent) {
    // No settings window and no File menu; Close Window is Command-W as on every window.
    return new VexoAppMenuController(
        "VexoKesra", [&viewModel] { return viewModel.language(); }, nullptr, nullptr, {}, std::nullopt,
        {commandMenu(viewModel)}, "w", VexoMenuModifiers::commandOnly(), parent);
}

}  // namespace vexo
