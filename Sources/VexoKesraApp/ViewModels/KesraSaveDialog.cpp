/*
 * Gives the save dialog interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraSaveDialog.hpp"

namespace vexo {

KesraSaveDialog::~KesraSaveDialog() = default;

}  // namespace vexo
