#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

static_assert(allCases<VexoProductPalette>().size() == 9, "every palette needs its raw value");
static_assert(rawValue(VexoProductPalette::deepCyan) == "deepCyan");

}  // namespace vexo
