#pragma once

#include <chrono>

namespace vexo {

/// Time elapsed since the machine booted, sleep included, on a clock that is never stepped:
/// what the application measures ages, cooldowns and how long something has lasted with, while
/// the wall clock (`Date`) only stamps. Setting the time, NTP correcting it or a virtual machine
/// resuming moves the wall clock, never this one. (Sampling rates and throttles use the
/// monotonic clock instead, which stops while the machine sleeps, so a rate is over the time
/// the machine was awake.)
struct SteadyClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<SteadyClock>;
    static constexpr bool is_steady = true;

    /// CLOCK_BOOTTIME.
    static time_point now() noexcept;
};

/// An instant of the steady clock.
using SteadyTime = SteadyClock::time_point;

/// `to` minus `from` in seconds (with fraction).
inline double secondsBetween(SteadyTime from, SteadyTime to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace vexo
