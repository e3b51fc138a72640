/*
 * Gives the running-application source its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraRunningApplicationSource.hpp"

namespace vexo {

KesraRunningApplicationSource::~KesraRunningApplicationSource() = default;

}  // namespace vexo
