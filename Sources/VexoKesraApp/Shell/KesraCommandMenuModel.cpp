/*
 * Builds the command menu's six entries, with texts in the chosen language and their shortcuts,
 * and routes a chosen command to its view-model call.
 */
#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::vector<KesraCommandMenuModel::Entry> KesraCommandMenuModel::entries(VexoLanguage language) {
    // Designated initializers leave every other modifier flag false; entries with an empty key and
    // {} modifiers have no shortcut.
    const VexoMenuModifiers optionCommand{.command = true, .option = true};
    const VexoMenuModifiers shiftCommand{.command = true, .shift = true};
    // Only the togglePause entry sets separatorBefore, so a single separator splits the HUD
    // entries from the telemetry ones.
    return {
        {Command::toggleHUD, vexoText("Show / Hide Floating HUD", "Yüzen HUD'ı Göster / Gizle", language), "h",
         optionCommand},
        {Command::snapHUDTopRight, vexoText("Snap HUD to Top-Right", "HUD'ı Sağ Üste Sabitle", language), "", {}},
        {Command::toggleHUDLock, vexoText("Lock / Unlock HUD Position", "HUD Konum Kilidini Değiştir", language), "", {}},
        {Command::toggleClickThrough, vexoText("Toggle Click-Through Ghost Mode", "Tıklama Geçirgenliği Modu", language),
         "l", optionCommand},
        {Command::togglePause, vexoText("Pause / Resume Telemetry", "Telemetriyi Duraklat / Devam Et", language), "p",
         shiftCommand, true},
        {Command::exportCSV, vexoText("Export Telemetry CSV…", "Telemetri CSV Dışa Aktar…", language), "e",
         shiftCommand},
    };
}

void KesraCommandMenuModel::perform(Command command, KesraStudioViewModel& viewModel) {
    // Each command gives exactly one view-model call; the snap always uses the top-right anchor,
    // and a value outside the enum does nothing.
    switch (command) {
        case Command::toggleHUD:
            viewModel.toggleHUDVisible();
            break;
        case Command::snapHUDTopRight:
            viewModel.setHUDAnchor(HUDPositionAnchor::topRight);
            break;
        case Command::toggleHUDLock:
            viewModel.toggleHUDPositionLock();
            break;
        case Command::toggleClickThrough:
            viewModel.toggleHUDClickThrough();
            break;
        case Command::togglePause:
            viewModel.togglePause();
            break;
        case Command::exportCSV:
            viewModel.exportHistoryCSV();
            break;
    }
}

}  // namespace vexo
