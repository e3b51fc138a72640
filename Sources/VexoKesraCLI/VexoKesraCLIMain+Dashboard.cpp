/*
 * Hands the interactive terminal dashboard to VexoKesraTerminalSession with the engine, starting
 * unit and interval unchanged.
 */
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCLI/VexoKesraTerminalSession.hpp"

namespace vexo {

void VexoKesraCLIMain::runDashboard(SystemKesraEngine& engine, TemperatureUnit initialUnit, double interval) {
    VexoKesraTerminalSession::run(engine, initialUnit, interval);
}

}  // namespace vexo
