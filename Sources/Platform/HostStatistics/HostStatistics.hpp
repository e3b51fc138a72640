#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Support/CPUClusterTopology.hpp"

namespace vexo::platform {

/// The host's processor load counters and load average: the host-wide and per-processor tick
/// counters in the four states user, system, idle and nice, each processor with the cluster the
/// platform names for it, and the 1, 5 and 15 minute load averages.
class HostStatistics {
public:
    /// Cumulative ticks spent in each state since boot.
    struct LoadTicks {
        std::uint64_t user = 0;
        std::uint64_t system = 0;
        std::uint64_t idle = 0;
        std::uint64_t nice = 0;
        bool operator==(const LoadTicks&) const = default;
    };

    struct ProcessorLoad {
        LoadTicks ticks;
        CPUClusterTopology::Cluster cluster = CPUClusterTopology::Cluster::unknown;
        bool operator==(const ProcessorLoad&) const = default;
    };

    /// One reading of the counters. The host-wide counters and the per-processor list fail on
    /// their own: each is absent when it cannot be read. Processors are in kernel order.
    struct LoadReading {
        std::optional<LoadTicks> host;
        std::optional<std::vector<ProcessorLoad>> processors;
    };

    virtual ~HostStatistics() = default;

    virtual LoadReading readProcessorLoad() = 0;

    /// Like getloadavg(3): stores up to `count` averages into `values` and returns how many, or -1.
    virtual int loadAverage(double* values, int count) = 0;
};

}  // namespace vexo::platform
