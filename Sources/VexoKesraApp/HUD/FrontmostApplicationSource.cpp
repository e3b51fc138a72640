/*
 * Defines the out-of-line virtual destructor for the frontmost-application source interface.
 */
#include "VexoKesraApp/HUD/FrontmostApplicationSource.hpp"

namespace vexo {

FrontmostApplicationSource::~FrontmostApplicationSource() = default;

}  // namespace vexo
