/*
 * Defines the abstract window list's virtual destructor out of line.
 */
#include "VexoKesraApp/HUD/HUDWindowList.hpp"

namespace vexo {

HUDWindowList::~HUDWindowList() = default;

}  // namespace vexo
