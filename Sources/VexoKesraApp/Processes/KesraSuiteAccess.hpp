#pragma once

#include <functional>

#include "VexoKit/System/VexoSuiteApp.hpp"
#include "VexoKit/System/VexoSuiteCommandBus.hpp"

namespace vexo {

/// How the live surfaces reach the suite's siblings: whether one is installed (asked afresh on
/// every call), launching or activating it, and the command bus. The system's are the suite
/// catalogue and the process-wide bus; tests hand in fakes.
struct KesraSuiteAccess {
    std::function<bool(VexoSuiteApp)> isInstalled;
    std::function<bool(VexoSuiteApp)> launch;
    VexoSuiteCommandBus* bus = nullptr;

    static KesraSuiteAccess system();
};

}  // namespace vexo
