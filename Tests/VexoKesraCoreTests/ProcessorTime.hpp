#pragma once

// Processor time as the live process tests measure it themselves, to bound the share of a core
// that a reader reports for a busy process, whatever share a loaded machine gives it.

#include <time.h>
#include <unistd.h>

#include <chrono>

namespace vexo::testing {

/// The processor time `clock` has counted: this process's by default, another process's through
/// clock_getcpuclockid(3).
inline std::chrono::nanoseconds processorTime(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec time{};
    ::clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

/// `used` as a percentage of one core over `over`.
inline double percentOfACore(std::chrono::nanoseconds used, std::chrono::steady_clock::duration over) {
    return 100 * std::chrono::duration<double>(used).count() / std::chrono::duration<double>(over).count();
}

/// /proc counts processor time in whole clock ticks (user and system time each) and may lag a
/// running thread's time a little: the slack a reader's figure needs against the ones above.
inline std::chrono::nanoseconds procTickSlack() {
    return 5 * std::chrono::nanoseconds(1'000'000'000 / ::sysconf(_SC_CLK_TCK));
}

}  // namespace vexo::testing
