#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The cpufreq policies of this machine split into an efficiency and a performance cluster, each
/// with one frequency table shared by its policies.
///
/// A policy belongs to the efficiency cluster when `CPUClusterTopology` puts its first CPU there;
/// every other policy is a performance policy. A cluster's
/// table holds, in ascending order, every frequency its policies list in `stats/time_in_state` and
/// their `cpuinfo_max_freq`, in kHz.
class CpufreqClusters {
public:
    struct Policy {
        std::string directory;      ///< e.g. "sys/devices/system/cpu/cpufreq/policy0"
        bool hasResidency = false;  ///< `stats/time_in_state` was readable
    };
    struct Cluster {
        std::vector<std::uint32_t> frequenciesKHz;
        std::vector<Policy> policies;
    };

    Cluster efficiency;
    Cluster performance;

    static CpufreqClusters read(const SysRoot& root);

    /// Lines of "<kHz> <time>" pairs from `time_in_state`; malformed lines are skipped.
    static std::vector<std::pair<std::uint32_t, std::int64_t>> parseTimeInState(std::string_view text);
};

}  // namespace vexo::platform
