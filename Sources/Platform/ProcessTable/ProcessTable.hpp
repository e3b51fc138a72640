#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexo::platform {

/// The system's process information: the list of process identifiers, each process's task
/// figures (resident size, CPU times, threads), its resource usage (disk bytes, idle wake-ups),
/// its executable path and short name, and the ratio of the CPU-time unit to nanoseconds.
class ProcessTable {
public:
    /// CPU times are in the table's time unit (see `timebase`).
    struct TaskInfo {
        std::uint64_t residentBytes = 0;
        std::uint64_t totalUserTime = 0;
        std::uint64_t totalSystemTime = 0;
        std::int32_t threadCount = 0;
        /// When the process started, in the table's own unit; 0 when unknown. A different value
        /// under the same identifier is another process.
        std::uint64_t startTime = 0;
        /// A kernel thread: no user space of its own; signals sent to it do nothing.
        bool isKernelThread = false;
        bool operator==(const TaskInfo&) const = default;
    };

    /// Cumulative counters since the process started.
    struct ResourceUsage {
        std::uint64_t diskBytesRead = 0;
        std::uint64_t diskBytesWritten = 0;
        std::uint64_t packageIdleWakeups = 0;
        bool operator==(const ResourceUsage&) const = default;
    };

    /// nanoseconds = time × numerator / denominator.
    struct Timebase {
        std::uint64_t numerator = 1;
        std::uint64_t denominator = 1;
    };

    virtual ~ProcessTable() = default;

    /// Replaces `pids` with the identifiers of every process, in the system's order.
    /// False when the list cannot be read.
    virtual bool listAllPids(std::vector<std::int32_t>& pids) = 0;
    /// No value when the process is gone or cannot be inspected.
    virtual std::optional<TaskInfo> taskInfo(std::int32_t pid) = 0;
    /// No value when the counters cannot be read.
    virtual std::optional<ResourceUsage> resourceUsage(std::int32_t pid) = 0;
    /// Raw bytes of the executable's path (at most 4096); empty when the system reports none.
    virtual std::string executablePath(std::int32_t pid) = 0;
    /// Raw bytes of the process's short name (at most 256); empty when the system reports none.
    virtual std::string shortName(std::int32_t pid) = 0;
    virtual Timebase timebase() const = 0;
    /// Lets go of the files the table keeps open between passes, while no pass is to come for a
    /// while; the next pass opens what it reads again. Nothing to let go of by default.
    virtual void releaseKeptFiles() {}
};

}  // namespace vexo::platform
