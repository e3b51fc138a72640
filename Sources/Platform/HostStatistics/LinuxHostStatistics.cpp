/*
 * Reads processor tick counters from proc/stat and load averages from proc/loadavg under a
 * SysRoot, through files kept open. readProcessorLoad loads the cluster topology once, then parses
 * the whole file into a host line and per-processor lines. loadAverage parses up to three numbers.
 * Both calls share one buffer, guarded by one mutex.
 */
#include "Platform/HostStatistics/LinuxHostStatistics.hpp"

#include <array>
#include <charconv>
#include <cstdlib>

namespace vexo::platform {

namespace {

// Skips spaces and tabs, reads one unsigned number and advances text past it. Returns false when
// no number starts there.
bool parseUInt(std::string_view& text, std::uint64_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    return true;
}

// "user nice system idle iowait irq softirq ..." → the four host states. The first four fields
// are required; older kernels stop after them.
std::optional<HostStatistics::LoadTicks> parseTicks(std::string_view fields) {
    std::array<std::uint64_t, 7> v{};
    std::size_t count = 0;
    while (count < v.size() && parseUInt(fields, v[count])) ++count;
    if (count < 4) return std::nullopt;
    HostStatistics::LoadTicks ticks;
    ticks.user = v[0];
    ticks.nice = v[1];
    // For example, "10 2 30 400 5 1 3" gives user 10, nice 2, system 30+1+3=34 and idle 400+5=405.
    // With only four fields, the missing ones stay zero.
    ticks.system = v[2] + v[5] + v[6];
    ticks.idle = v[3] + v[4];
    return ticks;
}

}  // namespace

LinuxHostStatistics::LinuxHostStatistics(SysRoot root)
    : root_(std::move(root)), stat_(root_.path("proc/stat")), loadavg_(root_.path("proc/loadavg"), 4096) {}

HostStatistics::LoadReading LinuxHostStatistics::parse(std::string_view text,
                                                       const std::vector<CPUClusterTopology::Cluster>& clusters) {
    LoadReading reading;
    std::vector<ProcessorLoad> processors;
    bool processorFailed = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.size() < 4 || line.substr(0, 3) != "cpu") {
            // The processor lines come first; stop at the first other line.
            if (reading.host || !processors.empty()) break;
            continue;
        }
        const auto space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const auto name = line.substr(3, space - 3);
        // line.substr(space) keeps the leading spaces, which parseUInt skips.
        const auto ticks = parseTicks(line.substr(space));
        // A bare "cpu" line is the host total. If its ticks fail to parse, host stays absent.
        if (name.empty()) {
            reading.host = ticks;
            continue;
        }
        int number = 0;
        auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
        // A bad number or bad ticks on any processor line drops the whole processor list at the
        // end, so a partial list is never returned.
        if (ec != std::errc{} || ptr != name.data() + name.size() || !ticks) {
            processorFailed = true;
            continue;
        }
        ProcessorLoad load;
        load.ticks = *ticks;
        // Processors beyond the topology's list keep the unknown cluster.
        if (number >= 0 && static_cast<std::size_t>(number) < clusters.size()) {
            load.cluster = clusters[static_cast<std::size_t>(number)];
        }
        processors.push_back(load);
    }
    if (!processors.empty() && !processorFailed) reading.processors = std::move(processors);
    return reading;
}

HostStatistics::LoadReading LinuxHostStatistics::readProcessorLoad() {
    // call_once runs outside the mutex, so concurrent first callers wait for the topology and
    // later calls skip this step.
    std::call_once(clustersOnce_, [this] { clusters_ = CPUClusterTopology::read(root_); });
    std::lock_guard lock(mutex_);
    // A failed read returns a reading with both host and processors absent.
    if (!stat_.read(buffer_)) return {};
    return parse(buffer_, clusters_);
}

int LinuxHostStatistics::loadAverage(double* values, int count) {
    // A count of 0 still reads the file but stores nothing, so it returns -1.
    if (values == nullptr || count < 0) return -1;
    std::lock_guard lock(mutex_);
    if (!loadavg_.read(buffer_)) return -1;
    std::string_view rest = buffer_;
    int stored = 0;
    // At most three averages are stored: "0.52 0.58 0.59 1/123 4567" with count 5 gives 3.
    while (stored < count && stored < 3) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const auto end = rest.find_first_of(" \n");
        const auto field = rest.substr(0, end);
        double value = 0;
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (field.empty() || ec != std::errc{} || ptr != field.data() + field.size()) break;
        values[stored++] = value;
        // rest keeps the delimiter. The next round strips spaces, and a newline leaves an empty
        // field, which stops the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    // A partial parse returns what was stored; -1 comes only when nothing parsed.
    return stored == 0 ? -1 : stored;
}

}  // namespace vexo::platform
