/*
 * Wires VexoSuiteSiblings to this machine: the home folder, the catalogue's tool lookup, the
 * shared workspace and command bus, and an `execute` that forwards to the shared bus with the
 * standard time-out. The member queries delegate to free functions.
 */
#include "VexoKit/UI/Panels/VexoSuiteSiblings.hpp"

#include "Platform/Workspace/LinuxWorkspace.hpp"
#include "VexoKit/System/VexoSuiteCLIBridge.hpp"
#include "VexoKit/Utilities/AppDirectories.hpp"

namespace vexo {

VexoSuiteSiblings VexoSuiteSiblings::system() {
    VexoSuiteSiblings siblings;
    siblings.home = AppDirectories::home();
    siblings.systemApplications = "/Applications";
    siblings.cliAvailable = [](VexoSuiteApp app) { return vexo::isCLIAvailable(app); };
    siblings.workspace = &platform::LinuxWorkspace::shared();
    siblings.commandBus = &VexoSuiteCommandBus::shared();
    // The lambda captures the raw bus pointer, so the shared bus must outlive every copy of these
    // siblings.
    const VexoSuiteCommandBus* bus = siblings.commandBus;
    siblings.execute = [bus](VexoSuiteCommandKind kind, VexoSuiteApp from, VexoSuiteApp to,
                             VexoSuiteCommandBus::Completion completion) {
        bus->execute(kind, from, to, std::nullopt, std::nullopt, std::nullopt, false, false, {},
                     VexoSuiteCLIBridge::standardTimeoutSeconds, std::move(completion));
    };
    return siblings;
}

std::optional<std::filesystem::path> VexoSuiteSiblings::installedURL(VexoSuiteApp app) const {
    return vexo::installedURL(app, home, systemApplications);
}

bool VexoSuiteSiblings::isRunning(VexoSuiteApp app) const {
    // Without a workspace, a sibling is never reported running.
    return workspace && vexo::isRunning(app, *workspace);
}

bool VexoSuiteSiblings::launch(VexoSuiteApp app) const {
    // Without a workspace, launch returns false and starts nothing.
    return workspace && vexo::launch(app, *workspace, home, systemApplications);
}

}  // namespace vexo
