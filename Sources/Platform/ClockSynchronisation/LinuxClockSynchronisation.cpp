#include "Platform/ClockSynchronisation/LinuxClockSynchronisation.hpp"

#include <sys/timex.h>

namespace vexo::platform {

bool LinuxClockSynchronisation::isWallClockSynchronised() {
    timex reading{};  // no mode bit set: a reading, nothing changed
    if (::adjtimex(&reading) == -1) return false;
    return (reading.status & STA_UNSYNC) == 0;
}

}  // namespace vexo::platform
