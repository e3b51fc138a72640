/*
 * Gives the clipboard interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraClipboard.hpp"

namespace vexo {

KesraClipboard::~KesraClipboard() = default;

}  // namespace vexo
