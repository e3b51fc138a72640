/*
 * Builds the real access from the suite catalogue's functions and the shared command bus.
 */
#include "VexoKesraApp/Processes/KesraSuiteAccess.hpp"

namespace vexo {

KesraSuiteAccess KesraSuiteAccess::system() {
    return {[](VexoSuiteApp app) { return vexo::isInstalled(app); }, [](VexoSuiteApp app) { return vexo::launch(app); },
            &VexoSuiteCommandBus::shared()};
}

}  // namespace vexo
