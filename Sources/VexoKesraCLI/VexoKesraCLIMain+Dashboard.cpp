#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLI/VexoKesraTerminalTUI.hpp"

namespace vexo {

void VexoKesraCLIMain::runDashboard(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval) {
    VexoKesraTerminalTUI::run(engine, initialUnit, interval);
}

}  // namespace vexo
