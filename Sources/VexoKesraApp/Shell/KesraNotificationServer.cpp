/*
 * Holds the out-of-line virtual destructor of the abstract notification server.
 */
#include "VexoKesraApp/Shell/KesraNotificationServer.hpp"

namespace vexo {

KesraNotificationServer::~KesraNotificationServer() = default;

}  // namespace vexo
