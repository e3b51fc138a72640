/*
 * Serves performance reports from sysfs: the "CPU Stats" group as one state channel per cpufreq
 * policy that has residency statistics, and the "Energy Model" group as microjoule counters from
 * RAPL powercap zones. Channel sets are rebuilt from the files on every query, and a subscription
 * is the channel set itself, so each sample reads every channel's source path directly. State
 * readings map time_in_state lines onto the channel's states by frequency; simple readings are one
 * integer file. Deltas come from the shared IOReport::createSamplesDelta.
 */
#include "Platform/IOReport/LinuxIOReport.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Platform/Support/CpufreqClusters.hpp"
#include "Platform/Support/DRMSysfs.hpp"
#include "Platform/Support/RaplZones.hpp"

namespace vexo::platform {

LinuxIOReport::LinuxIOReport(SysRoot root) : root_(std::move(root)) {}

// Opening succeeds when any source exists: a cpufreq policy in either cluster, a GPU frequency
// table, or RAPL zones. A fresh DRMSysfs is built for this check.
bool LinuxIOReport::open() {
    const auto clusters = CpufreqClusters::read(root_);
    if (!clusters.efficiency.policies.empty() || !clusters.performance.policies.empty()) return true;
    if (!DRMSysfs(root_).gpuFrequencyTableMHz().empty()) return true;
    return RaplZones::present(root_);
}

std::optional<IOReport::ChannelSet> LinuxIOReport::copyChannelsInGroup(std::string_view group,
                                                                       std::optional<std::string_view> subgroup) {
    // "Energy Model" is answered only without a subgroup and may be an empty set; "CPU Stats" with
    // no channels is none.
    if (group == "Energy Model" && !subgroup) return energyChannels();
    if (group == "CPU Stats" && subgroup == "CPU Complex Performance States") {
        auto channels = cpuChannels();
        if (channels.empty()) return std::nullopt;
        return channels;
    }
    return std::nullopt;
}

IOReport::ChannelSet LinuxIOReport::cpuChannels() const {
    ChannelSet channels;
    const auto clusters = CpufreqClusters::read(root_);
    const auto addCluster = [&](const CpufreqClusters::Cluster& cluster, const char* prefix) {
        int number = 0;
        for (const auto& policy : cluster.policies) {
            // A skipped policy does not use up a number, so names stay consecutive over the
            // readable policies: ECPU0, ECPU1, and so on.
            if (!policy.hasResidency) continue;
            Channel channel;
            channel.group = "CPU Stats";
            channel.subgroup = "CPU Complex Performance States";
            channel.name = prefix + std::to_string(number++);
            channel.format = kFormatState;
            channel.source = policy.directory + "/stats/time_in_state";
            channel.states.reserve(cluster.frequenciesKHz.size());
            for (const auto kHz : cluster.frequenciesKHz) {
                // Each state is tagged with its kHz and named in whole MHz: 2400000 kHz gives
                // "2400 MHz". readStateChannel binary-searches these tags, so the cluster table
                // must be in ascending order.
                channel.states.push_back(State{std::to_string(kHz / 1000) + " MHz", static_cast<std::int64_t>(kHz)});
            }
            channels.push_back(std::move(channel));
        }
    };
    addCluster(clusters.efficiency, "ECPU");
    addCluster(clusters.performance, "PCPU");
    return channels;
}

IOReport::ChannelSet LinuxIOReport::energyChannels() const {
    const auto zones = RaplZones::list(root_);
    // A package zone has a core child when some zone's entry starts with the package entry plus
    // ":" and is named "core", e.g. entry "X:0" under package "X".
    const auto hasCoreChild = [&](const std::string& package) {
        const auto prefix = package + ":";
        return std::any_of(zones.begin(), zones.end(), [&](const RaplZones::Zone& zone) {
            return zone.entry.compare(0, prefix.size(), prefix) == 0 && zone.name == "core";
        });
    };

    ChannelSet channels;
    for (const auto& zone : zones) {
        std::string channelName;
        if (zone.name == "core") {
            channelName = "CPU Energy";
        } else if (zone.name == "uncore") {
            channelName = "GPU Energy";
        } else if (zone.name == "dram") {
            channelName = "DRAM";
        } else if (zone.name.compare(0, 8, "package-") == 0 && !hasCoreChild(zone.entry)) {
            channelName = "CPU Energy";
        } else {
            continue;
        }
        // Energy counters are often readable by root only; such a zone is left out.
        if (!zone.energyReadable) continue;
        Channel channel;
        channel.group = "Energy Model";
        channel.name = std::move(channelName);
        channel.unit = "uJ";
        channel.format = kFormatSimple;
        channel.source = zone.energyPath();
        // A range that is absent, zero or too large for int64 leaves wrapRange at 0, which the
        // delta treats as never wrapping.
        if (const auto range = zone.maxEnergyRangeMicrojoules;
            range && *range > 0 && *range <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            channel.wrapRange = static_cast<std::int64_t>(*range);
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}

std::optional<IOReport::ChannelSet> LinuxIOReport::createSubscription(const ChannelSet& channels) {
    return channels;
}

void LinuxIOReport::readStateChannel(const Channel& channel, Reading& reading) const {
    // At most 64 KiB of time_in_state is read; an unreadable file leaves the reading not present.
    const auto text = root_.readText(channel.source, 64 * 1024);
    if (!text) return;
    reading.present = true;
    // States missing from the file stay 0, and frequencies in the file without a matching state
    // are ignored.
    reading.residencies.assign(channel.states.size(), 0);
    for (const auto& [kHz, time] : CpufreqClusters::parseTimeInState(*text)) {
        const auto it = std::lower_bound(channel.states.begin(), channel.states.end(), static_cast<std::int64_t>(kHz),
                                         [](const State& state, std::int64_t tag) { return state.tag < tag; });
        if (it != channel.states.end() && it->tag == static_cast<std::int64_t>(kHz)) {
            reading.residencies[static_cast<std::size_t>(it - channel.states.begin())] = time;
        }
    }
}

std::optional<IOReport::Sample> LinuxIOReport::createSamples(const ChannelSet& subscribed) {
    Sample sample;
    sample.readings.resize(subscribed.size());
    for (std::size_t i = 0; i < subscribed.size(); ++i) {
        const Channel& channel = subscribed[i];
        Reading& reading = sample.readings[i];
        if (channel.format == kFormatState) {
            readStateChannel(channel, reading);
        } else if (const auto value = root_.readInt64(channel.source)) {
            reading.present = true;
            reading.value = *value;
        }
    }
    // A sample is always returned; failures show only as readings that are not present.
    return sample;
}

}  // namespace vexo::platform
