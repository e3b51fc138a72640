/*
 * Reads /proc/diskstats under the root and returns one statistics entry per line whose device is a
 * physical whole disk, in file order. drivers calls isPhysicalDisk for each device name, which
 * keeps its answer in classified_, so the /sys/block link for a name is read only once in the
 * object's life.
 */
#include "Platform/BlockStorageDrivers/LinuxBlockStorageDrivers.hpp"

#include <charconv>
#include <string_view>

namespace vexo::platform {

LinuxBlockStorageDrivers::LinuxBlockStorageDrivers(SysRoot root) : root_(std::move(root)) {}

bool LinuxBlockStorageDrivers::isPhysicalDisk(const std::string& name) {
    for (const auto& [known, physical] : classified_) {
        if (known == name) return physical;
    }
    // Whole disks have an entry in /sys/block; partitions do not. Virtual devices live
    // under /sys/devices/virtual.
    bool physical = false;
    // No link means a partition or an unknown name, which counts as not physical.
    if (auto target = root_.readLink("/sys/block/" + name)) {
        physical = target->find("/devices/virtual/") == std::string::npos;
    }
    classified_.emplace_back(name, physical);
    return physical;
}

std::optional<std::vector<std::optional<BlockStorageStatistics>>> LinuxBlockStorageDrivers::drivers() {
    auto text = root_.readText("/proc/diskstats");
    if (!text) return std::nullopt;
    std::vector<std::optional<BlockStorageStatistics>> out;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const auto eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        // A last line without a newline takes the rest of the text; a trailing newline leaves rest
        // empty and ends the loop.
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);

        // major minor name reads merged sectorsRead msRead writes merged sectorsWritten …
        std::string_view fields[10];
        size_t count = 0;
        size_t pos = 0;
        // Splits on spaces only and keeps at most the first ten fields; a line with fewer is
        // skipped.
        while (count < 10) {
            while (pos < line.size() && line[pos] == ' ') ++pos;
            if (pos >= line.size()) break;
            const size_t end = line.find(' ', pos);
            fields[count++] = line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            pos = end == std::string_view::npos ? line.size() : end;
        }
        if (count < 10) continue;
        const std::string name(fields[2]);
        if (!isPhysicalDisk(name)) continue;

        auto number = [](std::string_view f) -> std::optional<std::uint64_t> {
            std::uint64_t v = 0;
            auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
            // A field with trailing characters or out of range gives an absent value, not a
            // partial number.
            if (ec != std::errc{} || p != f.data() + f.size()) return std::nullopt;
            return v;
        };
        BlockStorageStatistics stats;
        stats.operationsRead = number(fields[3]);
        // Sectors are counted at 512 bytes: 2048 sectors read give 1,048,576 bytes.
        if (auto sectors = number(fields[5])) stats.bytesRead = *sectors * 512u;
        stats.operationsWrite = number(fields[7]);
        if (auto sectors = number(fields[9])) stats.bytesWrite = *sectors * 512u;
        out.emplace_back(stats);
    }
    return out;
}

}  // namespace vexo::platform
