#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/HostStatistics/HostStatistics.hpp"
#include "Platform/Support/KeptOpenFile.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Processor counters from `/proc/stat` and the load average from `/proc/loadavg`.
/// The kernel's states fold into the four host states: user → user, nice → nice,
/// system + irq + softirq → system, idle + iowait → idle. Clusters come from
/// `CPUClusterTopology`, read once on first use. Both files stay open between calls.
class LinuxHostStatistics final : public HostStatistics {
public:
    explicit LinuxHostStatistics(SysRoot root = SysRoot());

    LoadReading readProcessorLoad() override;
    int loadAverage(double* values, int count) override;

    /// Parses the text of `/proc/stat`; processors get their cluster from `clusters` by number.
    static LoadReading parse(std::string_view procStat, const std::vector<CPUClusterTopology::Cluster>& clusters);

private:
    SysRoot root_;
    std::once_flag clustersOnce_;
    std::vector<CPUClusterTopology::Cluster> clusters_;
    std::mutex mutex_;
    KeptOpenFile stat_;
    KeptOpenFile loadavg_;
    std::string buffer_;
};

}  // namespace vexo::platform
