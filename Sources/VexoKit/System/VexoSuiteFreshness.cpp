/*
 * Implements the two freshness tests that suite records rely on. The age test compares an unsigned
 * distance from secondsBetween against the limit. The liveness test sends signal 0 through
 * kill(2), which checks for the process without delivering anything. isFresh requires both.
 */
#include "VexoKit/System/VexoSuiteFreshness.hpp"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cmath>

namespace vexo {

bool VexoSuiteFreshness::isWithinAge(Date timestamp, Date now, double maxAgeSeconds) {
    // A stored date may lie centuries away: measured without overflow.
    const double distance = std::fabs(secondsBetween(timestamp, now));
    return distance <= maxAgeSeconds;
}

bool VexoSuiteFreshness::isPIDAlive(std::int32_t pid) {
    // kill(2) with 0 or a negative pid addresses a process group rather than one process, so those
    // identifiers are refused before the call.
    if (pid <= 0) return false;
    // errno is read only when kill fails, because || stops at a success. EPERM means the process
    // exists under another user; any other error, such as ESRCH, means there is no such process.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool VexoSuiteFreshness::isFresh(Date timestamp, std::int32_t senderPID, Date now, double maxAgeSeconds) {
    return isWithinAge(timestamp, now, maxAgeSeconds) && isPIDAlive(senderPID);
}

}  // namespace vexo
