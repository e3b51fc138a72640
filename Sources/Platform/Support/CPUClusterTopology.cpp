/*
 * Builds a cluster map indexed by processor number from sysfs. `read` first tries the hybrid x86
 * CPU lists, parsed by `parseCPUList`. Only when those name no processor does it scan the cpu<N>
 * entries and classify each device-tree compatible string with `clusterOfCompatible`. Processors
 * no source names stay `Cluster::unknown`, because `assign` grows the vector with
 * value-initialised entries, which is the first enumerator, `unknown`.
 */
#include "Platform/Support/CPUClusterTopology.hpp"

#include <array>
#include <charconv>
#include <string>

namespace vexo::platform {

namespace {

// Highest processor number we accept from a CPU list; guards against absurd ranges in a bad file.
constexpr int kMaxProcessorNumber = 1 << 16;

// Grows the map up to the highest number seen and overwrites earlier entries. Assigning {2} to an
// empty map gives [unknown, unknown, cluster]. Because efficiency is assigned after performance, a
// processor listed in both ends up as efficiency.
void assign(std::vector<CPUClusterTopology::Cluster>& map, const std::vector<int>& cpus,
            CPUClusterTopology::Cluster cluster) {
    for (const int cpu : cpus) {
        if (static_cast<std::size_t>(cpu) >= map.size()) map.resize(static_cast<std::size_t>(cpu) + 1);
        map[static_cast<std::size_t>(cpu)] = cluster;
    }
}

bool isProcessorEntry(std::string_view name, int& number) {
    // Needs at least one character after "cpu". The digit check below then rejects entries such as
    // "cpufreq" or "cpuidle", because `from_chars` must consume the whole rest of the name.
    if (name.size() < 4 || name.substr(0, 3) != "cpu") return false;
    const auto digits = name.substr(3);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The upper bound keeps the `resize` in `assign` bounded.
    return ec == std::errc{} && ptr == digits.data() + digits.size() && number >= 0 && number <= kMaxProcessorNumber;
}

}  // namespace

std::vector<int> CPUClusterTopology::parseCPUList(std::string_view text) {
    std::vector<int> cpus;
    text = SysRoot::trim(text);
    if (text.empty()) return cpus;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto item = SysRoot::trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // An empty item, as between the commas of "0,,2" or before a leading comma, rejects the
        // whole list. A single trailing comma just ends the loop and is accepted.
        if (item.empty()) return {};
        const auto dash = item.find('-');
        int first = 0;
        int last = 0;
        const auto firstText = item.substr(0, dash);
        auto [p1, e1] = std::from_chars(firstText.data(), firstText.data() + firstText.size(), first);
        // `from_chars` takes no sign or spaces, so "3 -5" fails on "3 ", and "-1" fails because
        // the text before its dash is empty.
        if (e1 != std::errc{} || p1 != firstText.data() + firstText.size()) return {};
        last = first;
        if (dash != std::string_view::npos) {
            const auto lastText = item.substr(dash + 1);
            auto [p2, e2] = std::from_chars(lastText.data(), lastText.data() + lastText.size(), last);
            if (e2 != std::errc{} || p2 != lastText.data() + lastText.size()) return {};
        }
        // A reversed range such as "3-1" rejects the list. Tracing "0-3,8" gives 0, 1, 2, 3, then
        // 8.
        if (first < 0 || last < first || last > kMaxProcessorNumber) return {};
        for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
    }
    return cpus;
}

CPUClusterTopology::Cluster CPUClusterTopology::clusterOfCompatible(std::string_view compatible) {
    // This is a plain substring search over the whole value, so a name is found in any of its
    // NUL-separated strings. The efficiency names are tested first.
    static constexpr std::array<std::string_view, 3> efficiencyCores{"icestorm", "blizzard", "sawtooth"};
    static constexpr std::array<std::string_view, 3> performanceCores{"firestorm", "avalanche", "everest"};
    for (const auto name : efficiencyCores) {
        if (compatible.find(name) != std::string_view::npos) return Cluster::efficiency;
    }
    for (const auto name : performanceCores) {
        if (compatible.find(name) != std::string_view::npos) return Cluster::performance;
    }
    return Cluster::unknown;
}

std::vector<CPUClusterTopology::Cluster> CPUClusterTopology::read(const SysRoot& root) {
    std::vector<Cluster> map;
    const auto performance = root.readTrimmed("sys/devices/cpu_core/cpus");
    const auto efficiency = root.readTrimmed("sys/devices/cpu_atom/cpus");
    if (performance) assign(map, parseCPUList(*performance), Cluster::performance);
    if (efficiency) assign(map, parseCPUList(*efficiency), Cluster::efficiency);
    // The x86 lists win whenever they named at least one processor.
    if (!map.empty()) return map;

    for (const auto& entry : root.list("sys/devices/system/cpu")) {
        int number = 0;
        if (!isProcessorEntry(entry, number)) continue;
        // The read is capped at 4096 bytes.
        const auto compatible = root.readText("sys/devices/system/cpu/" + entry + "/of_node/compatible", 4096);
        if (!compatible) continue;
        const auto cluster = clusterOfCompatible(*compatible);
        // Unclassified processors are skipped, so they do not grow the map.
        if (cluster == Cluster::unknown) continue;
        assign(map, {number}, cluster);
    }
    return map;
}

}  // namespace vexo::platform
