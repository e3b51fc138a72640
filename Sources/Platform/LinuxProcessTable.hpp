#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ProcessTable.hpp"
#include "Platform/SysRoot.hpp"

namespace vexo::platform {

/// Process information from procfs under a root directory:
/// - the identifiers are the numeric entries of `/proc`, in ascending order;
/// - task figures come from `/proc/<pid>/stat` (utime and stime in clock ticks, num_threads,
///   rss in pages); the timebase is 10^9 / CLK_TCK over 1;
/// - disk bytes are read_bytes and write_bytes of `/proc/<pid>/io`; Linux has no idle wake-up
///   counter, so that one is always 0;
/// - the path is the target of `/proc/<pid>/exe`, the short name `/proc/<pid>/comm`.
///
/// Sampling reads `stat` and `io` of every process on every pass, so the table keeps those files
/// open between calls and re-reads them from offset 0 (one system call instead of three).
/// Descriptors are closed as soon as their process leaves the listing. At most
/// `descriptorBudget()` stay open: half the soft descriptor limit less a reserve, capped at
/// `kMaxCachedDescriptors`; when the process runs out of descriptors the table closes all of
/// its own and halves its budget. Counters that were unreadable (another user's process, or a
/// kernel without I/O accounting) are not asked for again while that process lives. The path and
/// short name of a process seen by `taskInfo` are read once and kept until its start time or the
/// name in its `stat` changes (an exec).
class LinuxProcessTable final : public ProcessTable {
public:
    static constexpr std::size_t kMaxCachedDescriptors = 2048;

    explicit LinuxProcessTable(SysRoot root = SysRoot());
    ~LinuxProcessTable() override;
    LinuxProcessTable(const LinuxProcessTable&) = delete;
    LinuxProcessTable& operator=(const LinuxProcessTable&) = delete;

    bool listAllPids(std::vector<std::int32_t>& pids) override;
    std::optional<TaskInfo> taskInfo(std::int32_t pid) override;
    std::optional<ResourceUsage> resourceUsage(std::int32_t pid) override;
    std::string executablePath(std::int32_t pid) override;
    std::string shortName(std::int32_t pid) override;
    Timebase timebase() const override { return timebase_; }

    std::size_t descriptorBudget() const;
    std::size_t cachedDescriptorCount() const;

    /// Task figures from the text of `/proc/<pid>/stat`; `startTime` receives the process's start
    /// time (clock ticks after boot), which tells a new process under a reused identifier apart.
    static std::optional<TaskInfo> parseStat(std::string_view text, std::uint64_t pageSize,
                                             std::uint64_t* startTime = nullptr);
    /// The start time of `pid` as `/proc/<pid>/stat` under `root` gives it now (as `taskInfo`
    /// reports it); no value when the process is gone or its file unreadable.
    static std::optional<std::uint64_t> readStartTime(std::int32_t pid, const SysRoot& root = SysRoot());
    /// Disk counters from the text of `/proc/<pid>/io`.
    static std::optional<ResourceUsage> parseIO(std::string_view text);

private:
    enum class IOState : std::uint8_t { unknown, open, unreadable };
    struct Entry {
        std::int32_t pid = 0;
        int statFd = -1;
        int ioFd = -1;
        IOState io = IOState::unknown;
        std::uint64_t startTime = 0;
        // The name in `stat`, and the path and short name as last read. An exec changes the name
        // in `stat`, so the kept texts stay valid while start time and name stay the same.
        std::string statName{};
        std::optional<std::string> path{};
        std::optional<std::string> name{};
    };

    Entry* entryFor(std::int32_t pid);
    Entry* existingEntry(std::int32_t pid);
    /// Reads `name` of `pid` through the cached descriptor `fd` (opening or re-opening it).
    /// Returns the byte count, or -1 with errno set.
    long readCached(std::int32_t pid, const char* name, int& fd, char* buffer, std::size_t size);
    void closeEntry(Entry& entry);
    void releaseAll();
    bool mayCache() const;

    SysRoot root_;
    int procFd_ = -1;
    std::uint64_t pageSize_ = 4096;
    Timebase timebase_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // sorted by pid
    std::size_t openCount_ = 0;
    std::size_t budget_ = 0;
    std::vector<char> listing_;
};

}  // namespace vexo::platform
