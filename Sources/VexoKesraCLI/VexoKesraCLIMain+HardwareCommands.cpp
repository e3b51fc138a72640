#include <ostream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

namespace vexo {

// Fan and charge control are not wired to the SMC yet: both commands report that this machine
// offers nothing to control, with the hardware-failure status.

int VexoKesraCLIMain::handleSetFan(const std::vector<std::string>& /*args*/, std::ostream& /*out*/,
                                   std::ostream& err) {
    err << "Error: No controllable SMC fans detected on this Mac.\n";
    err.flush();
    return 1;
}

int VexoKesraCLIMain::handleSetCharge(const std::vector<std::string>& /*args*/, std::ostream& /*out*/,
                                      std::ostream& err) {
    err << "Error: No writable SMC battery charge register found on this Mac.\n";
    err.flush();
    return 1;
}

}  // namespace vexo
