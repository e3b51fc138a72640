/*
 * Builds the fixed message from the status once, at construction, so what() points into a string
 * the object keeps.
 */
#include "VexoKit/System/OSStatusError.hpp"

namespace vexo {

OSStatusError::OSStatusError(int status)
    : code_(status),
      description_("The operation couldn\u2019t be completed. (OSStatus error " + std::to_string(status) + ".)") {}

}  // namespace vexo
