/*
 * Picks the Studio window, the first non-null window in the list that can become main and is not a
 * panel. It brings that window forward, restoring it first when minimised.
 */
#include "VexoKit/UI/VexoWindowActivation.hpp"

namespace vexo {

std::shared_ptr<VexoApplicationWindow> VexoWindowActivation::studioWindow(VexoApplicationWindows& windows) {
    for (auto& window : windows.windows()) {
        if (window && window->canBecomeMain() && !window->isPanel()) return window;
    }
    return nullptr;
}

void VexoWindowActivation::bringStudioWindowToFront(VexoApplicationWindows& windows) {
    const auto window = studioWindow(windows);
    if (!window) return;
    if (window->isMiniaturized()) window->deminiaturize();
    window->makeKeyAndOrderFront();
}

}  // namespace vexo
