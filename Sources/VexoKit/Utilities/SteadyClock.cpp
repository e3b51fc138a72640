/*
 * Reads CLOCK_BOOTTIME and joins its seconds and nanoseconds into one nanosecond time point.
 */
#include "VexoKit/Utilities/SteadyClock.hpp"

#include <time.h>

namespace vexo {

SteadyClock::time_point SteadyClock::now() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace vexo
