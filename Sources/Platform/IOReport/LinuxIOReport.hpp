#pragma once

#include "Platform/IOReport/IOReport.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Reports from sysfs under a root:
/// - group "CPU Stats", subgroup "CPU Complex Performance States": one state channel per cpufreq
///   policy with `stats/time_in_state`, named "ECPU<n>" or "PCPU<n>" by its cluster
///   (`CpufreqClusters`), whose states are its cluster's frequency table in ascending order;
/// - group "Energy Model": RAPL energy counters (`/sys/class/powercap/intel-rapl:*`, "uJ", wrapping
///   at `max_energy_range_uj`) that are readable: "core" as "CPU Energy" (a package without a
///   "core" zone stands for it), "uncore" as "GPU Energy", "dram" as "DRAM". The group exists,
///   possibly empty, whenever the source opens.
/// - group "GPU Stats" does not exist: DRM reports no GPU clock residency.
/// The source opens when the machine has any cpufreq policy, GPU clock table or RAPL zone.
class LinuxIOReport final : public IOReport {
public:
    explicit LinuxIOReport(SysRoot root = SysRoot());

    bool open() override;
    std::optional<ChannelSet> copyChannelsInGroup(std::string_view group,
                                                  std::optional<std::string_view> subgroup) override;
    std::optional<ChannelSet> createSubscription(const ChannelSet& channels) override;
    std::optional<Sample> createSamples(const ChannelSet& subscribed) override;

private:
    ChannelSet cpuChannels() const;
    ChannelSet energyChannels() const;
    void readStateChannel(const Channel& channel, Reading& reading) const;

    SysRoot root_;
};

}  // namespace vexo::platform
