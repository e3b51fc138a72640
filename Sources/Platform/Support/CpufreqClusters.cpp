/*
 * Sorts the cpufreq policies under sysfs into a performance and an efficiency cluster and gathers
 * each cluster's frequencies. `read` orders the policy directories by number and classifies each
 * one by its first related processor, using `CPUClusterTopology`. It then merges each
 * `time_in_state` frequency and the `cpuinfo_max_freq` value into that cluster's ascending,
 * duplicate-free table. Without a topology that names efficiency cores, every policy lands in the
 * performance cluster.
 */
#include "Platform/Support/CpufreqClusters.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "Platform/Support/CPUClusterTopology.hpp"

namespace vexo::platform {

namespace {

constexpr std::string_view kPolicyDir = "sys/devices/system/cpu/cpufreq/";

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    text = SysRoot::trim(text);
    T value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Surrounding whitespace is trimmed, so " 42 " parses as 42. An unsigned type rejects "-1".
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> policyNumber(std::string_view entry) {
    constexpr std::string_view policyPrefix = "policy";
    if (entry.substr(0, policyPrefix.size()) != policyPrefix) return std::nullopt;
    // "policy" alone and "policyX" are rejected; "policy4" gives 4.
    return parseNumber<int>(entry.substr(policyPrefix.size()));
}

void addFrequency(std::vector<std::uint32_t>& table, std::uint32_t kHz) {
    // Zero is skipped. `lower_bound` keeps the table ascending: 1800000 goes between 800000 and
    // 2400000, and a second 800000 is dropped.
    if (kHz == 0) return;
    const auto it = std::lower_bound(table.begin(), table.end(), kHz);
    if (it == table.end() || *it != kHz) table.insert(it, kHz);
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::int64_t>> CpufreqClusters::parseTimeInState(std::string_view text) {
    std::vector<std::pair<std::uint32_t, std::int64_t>> rows;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = SysRoot::trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto space = line.find_first_of(" \t");
        // Lines without whitespace, and rows with bad numbers, are skipped without failing the
        // whole parse.
        if (space == std::string_view::npos) continue;
        const auto frequency = parseNumber<std::uint32_t>(line.substr(0, space));
        const auto time = parseNumber<std::int64_t>(line.substr(space + 1));
        if (frequency && time) rows.emplace_back(*frequency, *time);
    }
    return rows;
}

CpufreqClusters CpufreqClusters::read(const SysRoot& root) {
    CpufreqClusters clusters;
    const auto topology = CPUClusterTopology::read(root);

    std::vector<std::pair<int, std::string>> policies;
    for (auto& entry : root.list(kPolicyDir)) {
        if (const auto number = policyNumber(entry)) policies.emplace_back(*number, std::move(entry));
    }
    // Sorting by the parsed number puts policy10 after policy2, where name order would not.
    std::sort(policies.begin(), policies.end());

    for (const auto& [number, entry] : policies) {
        Policy policy;
        policy.directory = std::string(kPolicyDir) + entry;
        // Falls back to the policy's own number when `related_cpus` is missing or malformed.
        int firstCPU = number;
        if (const auto related = root.readText(policy.directory + "/related_cpus")) {
            const auto cpus = CPUClusterTopology::parseCPUList(*related);
            if (!cpus.empty()) firstCPU = cpus.front();
        }
        // A processor past the end of the topology, or not marked efficiency, counts as
        // performance.
        const bool efficiency = firstCPU >= 0 && static_cast<std::size_t>(firstCPU) < topology.size() &&
                                topology[static_cast<std::size_t>(firstCPU)] == CPUClusterTopology::Cluster::efficiency;
        Cluster& cluster = efficiency ? clusters.efficiency : clusters.performance;
        if (const auto residency = root.readText(policy.directory + "/stats/time_in_state")) {
            // Set whenever the file can be read, even when no row parses.
            policy.hasResidency = true;
            for (const auto& [kHz, time] : parseTimeInState(*residency)) addFrequency(cluster.frequenciesKHz, kHz);
        }
        if (const auto maximum = root.readUInt64(policy.directory + "/cpuinfo_max_freq");
            maximum && *maximum <= UINT32_MAX) {
            addFrequency(cluster.frequenciesKHz, static_cast<std::uint32_t>(*maximum));
        }
        cluster.policies.push_back(std::move(policy));
    }
    return clusters;
}

}  // namespace vexo::platform
