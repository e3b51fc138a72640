#include <iostream>

#include "VexoKesraCLI/VexoKesraCLIMain.hpp"

namespace vexo {

// The full-screen terminal dashboard is not built yet; "--tui" says so and ends normally.
void VexoKesraCLIMain::runDashboard(SystemKesraEngine& /*engine*/, TemperatureUnit /*initialUnit*/,
                                    double /*interval*/) {
    std::cerr << "vexokesra-cli: the terminal dashboard is not available in this build.\n";
}

}  // namespace vexo
