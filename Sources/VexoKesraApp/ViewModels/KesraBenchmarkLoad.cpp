/*
 * Gives the benchmark-load interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraBenchmarkLoad.hpp"

namespace vexo {

KesraBenchmarkLoad::~KesraBenchmarkLoad() = default;

}  // namespace vexo
