/*
 * Gives the abstract panel its virtual destructor out of line.
 */
#include "VexoKesraApp/HUD/HUDPanel.hpp"

namespace vexo {

HUDPanel::~HUDPanel() = default;

}  // namespace vexo
