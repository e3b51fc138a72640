/*
 * Gives the notification service interface its out-of-line defaulted destructor.
 */
#include "VexoKesraApp/ViewModels/KesraNotificationService.hpp"

namespace vexo {

KesraNotificationService::~KesraNotificationService() = default;

}  // namespace vexo
