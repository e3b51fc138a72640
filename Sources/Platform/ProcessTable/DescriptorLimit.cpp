/*
 * Raises this process's RLIMIT_NOFILE soft limit to its hard limit and reports the soft limit then
 * in force.
 */
#include "Platform/ProcessTable/DescriptorLimit.hpp"

#include <sys/resource.h>

namespace vexo::platform {

std::uint64_t DescriptorLimit::raiseSoftLimitToHard() {
    struct rlimit limit {};
    // An unreadable limit gives 0.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // An infinite limit reads as UINT64_MAX.
    return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(limit.rlim_cur);
}

}  // namespace vexo::platform
