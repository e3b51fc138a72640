#pragma once

#include "Platform/ClockSynchronisation/ClockSynchronisation.hpp"

namespace vexo::platform {

/// The kernel's own word, read with adjtimex(2) in its read-only form (any user may): the wall
/// clock is synchronised while STA_UNSYNC is clear in the status. Time services clear it once
/// they have set the clock (systemd-timesyncd, chrony, ntpd); the kernel sets it again when the
/// time is set by hand (settimeofday, `date -s`) or no service has disciplined the clock for
/// hours. A call that fails reports the clock unsynchronised.
class LinuxClockSynchronisation final : public ClockSynchronisation {
public:
    bool isWallClockSynchronised() override;
};

}  // namespace vexo::platform
