/*
 * Maps each companion app to the name of the system symbol that stands for it.
 */
#include "VexoKesraApp/Shell/VexoCompanionApp.hpp"

namespace vexo {

std::string_view symbolName(VexoCompanionApp app) {
    switch (app) {
        case VexoCompanionApp::vexoMemra:
            return "memorychip.fill";
        case VexoCompanionApp::vexoHalt:
            return "xmark.octagon.fill";
        case VexoCompanionApp::vexoWeft:
            return "antenna.radiowaves.left.and.right";
        case VexoCompanionApp::vexoSweep:
            return "sparkles";
    }
    // Reached only for a value outside the four cases; it gives an empty name.
    return {};
}

}  // namespace vexo
