/*
 * Gives the LAN portal interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraLANPortal.hpp"

namespace vexo {

KesraLANPortal::~KesraLANPortal() = default;

}  // namespace vexo
