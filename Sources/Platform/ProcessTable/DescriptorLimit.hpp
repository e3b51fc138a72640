#pragma once

#include <cstdint>

namespace vexo::platform {

/// The process's limit on open descriptors. A monitor keeps two procfs files open per process
/// (see `LinuxProcessTable`); under the usual soft limit of 1,024 that covers a few hundred
/// processes, so a program raises its soft limit to the hard one when it starts.
struct DescriptorLimit {
    /// Raises the soft limit to the hard limit; returns the soft limit in force afterwards
    /// (the old one when the system refuses).
    static std::uint64_t raiseSoftLimitToHard();
};

}  // namespace vexo::platform
