/*
 * Gives the sample source interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"

namespace vexo {

KesraSampleSource::~KesraSampleSource() = default;

}  // namespace vexo
