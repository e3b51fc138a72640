/*
 * Sorts the kernel's cpufreq policies into an efficiency and a performance cluster and gathers
 * each cluster's known frequencies. read lists the policy folders in numeric order and takes each
 * policy's first related CPU. That policy counts as efficiency when its CPU is in the cpu_atom
 * list or its device-tree node matches one of three names. Frequencies come from time_in_state
 * rows and cpuinfo_max_freq, merged by addFrequency into one sorted table per cluster;
 * parseCPUList and parseTimeInState are the text parsers these steps share.
 */
#include "Platform/CpufreqClusters.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vexo::platform {

namespace {

constexpr std::string_view kPolicyDir = "sys/devices/system/cpu/cpufreq/";

// Accepts only text that is a whole number once trimmed: " 42\n" gives 42, while "42x", "" or a
// value out of range for T gives none.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    text = SysRoot::trim(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// "policy3" gives 3; an entry not starting with "policy", or with a non-numeric tail such as
// "policyX", gives none.
std::optional<int> policyNumber(std::string_view entry) {
    constexpr std::string_view prefix = "policy";
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    return parseNumber<int>(entry.substr(prefix.size()));
}

// A missing compatible file counts as not efficiency; the test is a substring search, so any
// compatible string containing one of the three names qualifies.
bool isEfficiencyCoreNode(const SysRoot& root, int cpu) {
    const auto compatible = root.readText("sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/of_node/compatible");
    if (!compatible) return false;
    for (const std::string_view name : {"icestorm", "blizzard", "sawtooth"}) {
        if (compatible->find(name) != std::string::npos) return true;
    }
    return false;
}

// Keeps the table sorted and free of duplicates: 1200000 goes between 800000 and 1800000, a second
// 1200000 is dropped, and 0 never enters.
void addFrequency(std::vector<std::uint32_t>& table, std::uint32_t kHz) {
    if (kHz == 0) return;
    const auto it = std::lower_bound(table.begin(), table.end(), kHz);
    if (it == table.end() || *it != kHz) table.insert(it, kHz);
}

}  // namespace

// Each line is "frequency time" split at its first space or tab; a line without one, or with
// either field unparsable, is skipped and parsing goes on.
std::vector<std::pair<std::uint32_t, std::int64_t>> CpufreqClusters::parseTimeInState(std::string_view text) {
    std::vector<std::pair<std::uint32_t, std::int64_t>> rows;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = SysRoot::trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto space = line.find_first_of(" \t");
        if (space == std::string_view::npos) continue;
        const auto frequency = parseNumber<std::uint32_t>(line.substr(0, space));
        const auto time = parseNumber<std::int64_t>(line.substr(space + 1));
        if (frequency && time) rows.emplace_back(*frequency, *time);
    }
    return rows;
}

// "0-3,8" gives 0, 1, 2, 3, 8; a reversed, negative or unparsable item, or a range spanning more
// than 65536 CPUs, is skipped on its own.
std::vector<int> CpufreqClusters::parseCPUList(std::string_view text) {
    std::vector<int> cpus;
    text = SysRoot::trim(text);
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto dash = item.find('-');
        const auto first = parseNumber<int>(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseNumber<int>(item.substr(dash + 1));
        if (!first || !last || *first < 0 || *last < *first || *last - *first > 65535) continue;
        for (int cpu = *first; cpu <= *last; ++cpu) cpus.push_back(cpu);
    }
    return cpus;
}

CpufreqClusters CpufreqClusters::read(const SysRoot& root) {
    CpufreqClusters clusters;
    std::vector<int> atomCPUs;
    if (const auto atom = root.readText("sys/devices/cpu_atom/cpus")) atomCPUs = parseCPUList(*atom);

    std::vector<std::pair<int, std::string>> policies;
    for (auto& entry : root.list(kPolicyDir)) {
        if (const auto number = policyNumber(entry)) policies.emplace_back(*number, std::move(entry));
    }
    // Pairs sort by number first, so policy2 comes before policy10, which string order would
    // reverse.
    std::sort(policies.begin(), policies.end());

    for (const auto& [number, entry] : policies) {
        Policy policy;
        policy.directory = std::string(kPolicyDir) + entry;
        // Without a readable, non-empty related_cpus, the policy's own number stands in as its
        // first CPU.
        int firstCPU = number;
        if (const auto related = root.readText(policy.directory + "/related_cpus")) {
            const auto cpus = parseCPUList(*related);
            if (!cpus.empty()) firstCPU = cpus.front();
        }
        const bool efficiency = std::find(atomCPUs.begin(), atomCPUs.end(), firstCPU) != atomCPUs.end() ||
                                isEfficiencyCoreNode(root, firstCPU);
        Cluster& cluster = efficiency ? clusters.efficiency : clusters.performance;
        if (const auto residency = root.readText(policy.directory + "/stats/time_in_state")) {
            // Set as soon as the file is readable, even when it yields no rows.
            policy.hasResidency = true;
            for (const auto& [kHz, time] : parseTimeInState(*residency)) addFrequency(cluster.frequenciesKHz, kHz);
        }
        // A maximum above UINT32_MAX does not fit the table's type and is dropped rather than
        // truncated.
        if (const auto maximum = root.readUInt64(policy.directory + "/cpuinfo_max_freq");
            maximum && *maximum <= UINT32_MAX) {
            addFrequency(cluster.frequenciesKHz, static_cast<std::uint32_t>(*maximum));
        }
        cluster.policies.push_back(std::move(policy));
    }
    return clusters;
}

}  // namespace vexo::platform
