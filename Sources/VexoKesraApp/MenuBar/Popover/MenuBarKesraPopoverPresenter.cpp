/*
 * Chooses the popover's conditional cards from the suite's state. VexoMemra being installed
 * selects the virtual-memory strip; otherwise the hung-apps banner needs at least one problematic
 * app. Any VexoMemra status passes its offload progress through.
 */
#include "VexoKesraApp/MenuBar/Popover/MenuBarKesraPopoverPresenter.hpp"

#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

MenuBarKesraPopoverPresenter::Model MenuBarKesraPopoverPresenter::present(
    bool isVexoMemraInstalled, const std::optional<VexoHaltLiveStatus>& haltStatus,
    const std::optional<VexoMemraLiveStatus>& memraStatus, VexoLanguage language) {
    Model model{SecondCard::none, {}, vexoText("Open VexoHalt", "VexoHalt'i Aç", language), std::nullopt};
    // An installed VexoMemra hides the banner even while VexoHalt reports hung apps, e.g. count 3
    // still yields the strip and an empty banner text.
    if (isVexoMemraInstalled) {
        model.secondCard = SecondCard::virtualMemoryStrip;
    } else if (haltStatus && haltStatus->problematicCount >= 1) {
        model.secondCard = SecondCard::hungAppsBanner;
        const std::string count = std::to_string(haltStatus->problematicCount);
        model.hungAppsText = vexoText("VexoHalt: " + count + " Hung", "VexoHalt: " + count + " Donmuş", language);
    }
    if (memraStatus) model.offloadProgress = memraStatus->offloadProgress;
    return model;
}

}  // namespace vexo
