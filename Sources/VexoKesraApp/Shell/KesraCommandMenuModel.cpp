#include "VexoKesraApp/Shell/KesraCommandMenuModel.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

std::vector<KesraCommandMenuModel::Entry> KesraCommandMenuModel::entries(VexoLanguage language) {
    return {
        {Command::toggleHUD, vexoText("Show / Hide Floating HUD", "Yüzen HUD'ı Göster / Gizle", language), "Ctrl+Alt+H"},
        {Command::snapHUDTopRight, vexoText("Snap HUD to Top-Right", "HUD'ı Sağ Üste Sabitle", language), ""},
        {Command::toggleHUDLock, vexoText("Lock / Unlock HUD Position", "HUD Konum Kilidini Değiştir", language), ""},
        {Command::toggleClickThrough, vexoText("Toggle Click-Through Ghost Mode", "Tıklama Geçirgenliği Modu", language),
         "Ctrl+Alt+L"},
        {Command::togglePause, vexoText("Pause / Resume Telemetry", "Telemetriyi Duraklat / Devam Et", language),
         "Ctrl+Shift+P", true},
        {Command::exportCSV, vexoText("Export Telemetry CSV…", "Telemetri CSV Dışa Aktar…", language), "Ctrl+Shift+E"},
    };
}

void KesraCommandMenuModel::perform(Command command, KesraStudioViewModel& viewModel) {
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
