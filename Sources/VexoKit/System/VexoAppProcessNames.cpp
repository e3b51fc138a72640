/*
 * Fills the process identity with no bundle fields and the executable's short name, or empty text
 * when none is set.
 */
#include "VexoKit/System/VexoAppProcessNames.hpp"

#include <errno.h>

namespace vexo {

VexoAppProcessNames VexoAppProcessNames::running() {
    return {.bundleIdentifier = std::nullopt,
            .displayName = std::nullopt,
            .bundleName = std::nullopt,
            .processName = program_invocation_short_name != nullptr ? program_invocation_short_name : ""};
}

}  // namespace vexo
