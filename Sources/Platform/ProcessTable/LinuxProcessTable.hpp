#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/ProcessTable/ProcessTable.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Process information from procfs under a root directory:
/// - the identifiers are the numeric entries of `/proc`, in ascending order;
/// - task figures come from `/proc/<pid>/stat` (utime and stime in clock ticks, num_threads,
///   rss in pages, the PF_KTHREAD flag); the timebase is 10^9 / CLK_TCK over 1;
/// - disk bytes are read_bytes and write_bytes of `/proc/<pid>/io`; Linux has no idle wake-up
///   counter, so that one is always 0;
/// - the path is the target of `/proc/<pid>/exe`, the short name `/proc/<pid>/comm`.
///
/// Sampling reads `stat` and `io` of every process on every pass, so the table keeps those files
/// open between calls and re-reads them from offset 0 (one system call instead of three).
/// Descriptors are closed as soon as their process leaves the listing, and all of them when the
/// caller has no more passes to make for a while (`releaseKeptFiles`). The budget of kept
/// descriptors follows the process count (two per process and some room for new ones), up to
/// half the soft descriptor limit less a reserve; the limit is read again when the processes
/// outgrow the budget, so a program that raises it at start (`DescriptorLimit`) keeps every file
/// open. Each kept file pins about 4.4 KiB of kernel memory (its 4 KiB read buffer, the open
/// file and its reader state), about 27 MiB at 3,200 processes. When the process runs out of
/// descriptors the table closes all of its own and halves its budget. Counters that were
/// unreadable (another user's process, or a kernel without I/O accounting) are not asked for
/// again while that process lives. The path and short name of a process seen by `taskInfo` are
/// read once and kept until its start time or the name in its `stat` changes (an exec).
class LinuxProcessTable final : public ProcessTable {
public:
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
    void releaseKeptFiles() override;

    std::size_t descriptorBudget() const;
    std::size_t cachedDescriptorCount() const;

    /// Task figures from the text of `/proc/<pid>/stat`; the start time is in clock ticks after
    /// boot, which tells a new process under a reused identifier apart.
    static std::optional<TaskInfo> parseStat(std::string_view text, std::uint64_t pageSize);
    /// Disk counters from the text of `/proc/<pid>/io`.
    static std::optional<ResourceUsage> parseIO(std::string_view text);

private:
    enum class IOState : std::uint8_t { unknown, open, unreadable };
    /// One per listed process, kept small: a pass touches every one of them.
    struct Entry {
        std::int32_t pid = 0;
        int statFd = -1;
        int ioFd = -1;
        IOState io = IOState::unknown;
        bool hasTexts = false;  // an entry in `texts_`
        std::uint64_t startTime = 0;
        // A hash of the name in `stat`. An exec changes that name, so the kept texts stay valid
        // while start time and name stay the same.
        std::size_t statNameHash = 0;
    };
    /// The path and short name as last read, for the few processes that were ranked.
    struct Texts {
        std::optional<std::string> path;
        std::optional<std::string> name;
    };

    Entry* entryFor(std::int32_t pid);
    Entry* existingEntry(std::int32_t pid);
    /// Where `pid` is or belongs in `entries_`; looks next to the last one first, since a pass
    /// asks for the processes in the listing's order.
    std::vector<Entry>::iterator position(std::int32_t pid);
    void forgetTexts(Entry& entry);
    /// Where the text of a listed process is kept (absent until read); none for another process.
    std::optional<std::string>* keptText(std::int32_t pid, std::optional<std::string> Texts::*text);
    /// Reads `name` of `pid` through the cached descriptor `fd` (opening or re-opening it).
    /// Returns the byte count, or -1 with errno set.
    long readCached(std::int32_t pid, const char* name, int& fd, char* buffer, std::size_t size);
    void closeEntry(Entry& entry);
    void releaseAll();
    bool mayCache() const;
    /// Lets the budget follow `processCount` within the descriptor limit.
    void fitBudget(std::size_t processCount);

    SysRoot root_;
    int procFd_ = -1;
    std::uint64_t pageSize_ = 4096;
    Timebase timebase_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // sorted by pid
    std::size_t cursor_ = 0;      // index of the entry asked for last
    std::unordered_map<std::int32_t, Texts> texts_;
    std::size_t openCount_ = 0;
    std::size_t budget_ = 0;
    // The budget after running out of descriptors: it only grows again when the limit does.
    std::size_t ceiling_ = SIZE_MAX;
    std::uint64_t knownLimit_ = 0;
    std::vector<char> listing_;
};

}  // namespace vexo::platform
