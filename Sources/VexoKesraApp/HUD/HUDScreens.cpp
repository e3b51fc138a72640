/*
 * Defines the out-of-line virtual destructor of the HUDScreens interface.
 */
#include "VexoKesraApp/HUD/HUDScreens.hpp"

namespace vexo {

HUDScreens::~HUDScreens() = default;

}  // namespace vexo
