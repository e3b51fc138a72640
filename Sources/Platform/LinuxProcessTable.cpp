/*
 * Serves the process table from procfs through one directory descriptor opened in the constructor;
 * every per-process file is reached relative to it. listAllPids scans that directory and prunes
 * the cache. taskInfo and resourceUsage find or create a per-pid Entry and read `stat` or `io`
 * through descriptors kept between calls. executablePath and shortName cache their texts only in
 * entries that already exist. All mutable state (entries, open count, budget) is guarded by one
 * mutex, and openCount_ always matches the descriptors the entries hold.
 */
#include "Platform/LinuxProcessTable.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

namespace vexo::platform {

namespace {

// Descriptors left to the rest of the process: the budget is half the soft limit minus this
// reserve.
constexpr std::size_t kDescriptorReserve = 64;
constexpr std::size_t kStatBufferSize = 2048;
constexpr std::size_t kIOBufferSize = 1024;
constexpr std::size_t kPathBufferSize = 4096;
constexpr std::size_t kNameBufferSize = 256;

/// "<pid>/<name>" into `out` (NUL-terminated).
void procPath(char* out, std::size_t size, std::int32_t pid, const char* name) {
    // For example, pid 42 and "stat" give "42/stat", a path relative to the kept proc descriptor
    // for openat and readlinkat.
    std::snprintf(out, size, "%d/%s", pid, name);
}

// EMFILE is the per-process limit and ENFILE the system-wide one; readCached answers both by
// releasing its cached descriptors.
bool isOutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

// Skips leading spaces and parses one unsigned decimal. On success `text` starts right after the
// digits. A non-number returns false, and every caller then gives up on the whole text.
bool nextUInt(std::string_view& text, std::uint64_t& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    return true;
}

// Skips leading spaces and drops one space-delimited field. It returns false only when nothing is
// left, so a truncated line stops the parse.
bool skipField(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto end = text.find(' ');
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    return true;
}

}  // namespace

LinuxProcessTable::LinuxProcessTable(SysRoot root) : root_(std::move(root)) {
    const auto proc = root_.path("proc");
    // While this open has failed, every query returns no value or an empty string.
    procFd_ = ::open(proc.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize > 0) pageSize_ = static_cast<std::uint64_t>(pageSize);
    long ticks = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0) ticks = 100;
    // Nanoseconds per clock tick: 100 ticks per second give 10,000,000 over 1. The max keeps the
    // numerator at least 1 if the tick rate exceeds 10^9.
    timebase_.numerator = std::max<std::uint64_t>(1, 1'000'000'000ULL / static_cast<std::uint64_t>(ticks));
    timebase_.denominator = 1;
    struct rlimit limit {};
    // For example, a soft limit of 1024 gives 512 - 64 = 448 cached descriptors. A limit of 100
    // gives 50, which is not above the reserve, so the budget is 0 and nothing is kept. A very
    // large limit is capped at kMaxCachedDescriptors.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::size_t half = static_cast<std::size_t>(limit.rlim_cur / 2);
        budget_ = half > kDescriptorReserve ? std::min(half - kDescriptorReserve, kMaxCachedDescriptors) : 0;
    } else {
        budget_ = kMaxCachedDescriptors;
    }
    // Record buffer for getdents64, allocated once and reused on every listing.
    listing_.resize(64 * 1024);
}

LinuxProcessTable::~LinuxProcessTable() {
    // The cached stat and io descriptors are closed first, then the directory they were opened
    // relative to.
    releaseAll();
    if (procFd_ >= 0) ::close(procFd_);
}

std::size_t LinuxProcessTable::descriptorBudget() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

std::size_t LinuxProcessTable::cachedDescriptorCount() const {
    std::lock_guard lock(mutex_);
    return openCount_;
}

// Subtracts each closed descriptor exactly once and resets both fields, so a second call on the
// same entry closes nothing and the count stays correct.
void LinuxProcessTable::closeEntry(Entry& entry) {
    if (entry.statFd >= 0) {
        ::close(entry.statFd);
        --openCount_;
    }
    if (entry.ioFd >= 0) {
        ::close(entry.ioFd);
        --openCount_;
    }
    entry.statFd = -1;
    entry.ioFd = -1;
}

void LinuxProcessTable::releaseAll() {
    for (auto& entry : entries_) closeEntry(entry);
}

// Checked only after a successful read. With a budget of 0, each new descriptor is closed right
// after its read.
bool LinuxProcessTable::mayCache() const {
    return openCount_ < budget_;
}

bool LinuxProcessTable::listAllPids(std::vector<std::int32_t>& pids) {
    pids.clear();
    if (procFd_ < 0) return false;
    std::lock_guard lock(mutex_);
    // The kept directory descriptor is read again from its start.
    if (::lseek(procFd_, 0, SEEK_SET) != 0) return false;
    bool failed = false;
    for (;;) {
        // A raw getdents64 on the kept descriptor fills `listing_` with variable-length records,
        // so no new directory stream is opened per listing. A return of 0 means the end of the
        // directory.
        const long n = ::syscall(SYS_getdents64, procFd_, listing_.data(), listing_.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(listing_.data() + offset);
            // d_reclen steps to the next record, whatever the length of the current name.
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            // Only names starting with a nonzero digit can be process identifiers; "self", dot
            // entries and other files are skipped before parsing.
            if (name[0] < '1' || name[0] > '9') continue;
            std::int32_t pid = 0;
            const std::string_view text(name);
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
            // The whole name must parse as a positive number, so a name like "12abc" is dropped.
            if (ec == std::errc{} && ptr == text.data() + text.size() && pid > 0) pids.push_back(pid);
        }
    }
    // A failed scan returns no partial list and leaves the cached entries untouched.
    if (failed) {
        pids.clear();
        return false;
    }
    // Sorting gives the ascending result and lets the pruning below walk two sorted lists
    // together.
    std::sort(pids.begin(), pids.end());

    // Forget the processes that are gone; keep the others' open files.
    std::size_t kept = 0;
    auto listed = pids.begin();
    for (auto& entry : entries_) {
        // Both lists are sorted, so each search resumes where the last one stopped. Survivors are
        // moved down in their existing order, which keeps entries_ sorted by pid.
        listed = std::lower_bound(listed, pids.end(), entry.pid);
        if (listed != pids.end() && *listed == entry.pid) {
            entries_[kept++] = std::move(entry);
        } else {
            closeEntry(entry);
        }
    }
    entries_.resize(kept);
    return true;
}

LinuxProcessTable::Entry* LinuxProcessTable::entryFor(std::int32_t pid) {
    // Binary search over entries_, which is sorted by pid. A missing pid gets a fresh entry
    // inserted at its sorted place; this shifts later entries, so no Entry pointer may be held
    // across calls.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), pid,
                               [](const Entry& entry, std::int32_t value) { return entry.pid < value; });
    if (it == entries_.end() || it->pid != pid) it = entries_.insert(it, Entry{pid});
    return &*it;
}

LinuxProcessTable::Entry* LinuxProcessTable::existingEntry(std::int32_t pid) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), pid,
                               [](const Entry& entry, std::int32_t value) { return entry.pid < value; });
    // Unlike entryFor, this never creates an entry, so executablePath and shortName cache their
    // results only for pids that taskInfo or resourceUsage has already seen.
    return it == entries_.end() || it->pid != pid ? nullptr : &*it;
}

long LinuxProcessTable::readCached(std::int32_t pid, const char* name, int& fd, char* buffer, std::size_t size) {
    if (fd >= 0) {
        // pread at offset 0 re-reads the kept file from its start in one call, with no seek.
        const ssize_t n = ::pread(fd, buffer, size, 0);
        if (n >= 0) return static_cast<long>(n);
        // The process this descriptor belonged to is gone; its identifier may have a new owner.
        ::close(fd);
        fd = -1;
        // Keeps the count in step with the descriptor just closed before reopening by path.
        --openCount_;
    }
    char path[64];
    procPath(path, sizeof path, pid, name);
    int opened = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    // Out of descriptors: close every cached one, halve the budget (for example 448 to 224) and
    // try the open once more.
    if (opened < 0 && isOutOfDescriptors(errno)) {
        releaseAll();
        budget_ /= 2;
        opened = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    }
    if (opened < 0) return -1;
    const ssize_t n = ::pread(opened, buffer, size, 0);
    // Saved because the close below may change errno, and callers inspect errno after a -1.
    const int readError = errno;
    // The new descriptor is kept only when the read worked and the budget has room. Otherwise it
    // is closed, and the next call opens the file again.
    if (n >= 0 && mayCache()) {
        fd = opened;
        ++openCount_;
    } else {
        ::close(opened);
    }
    errno = readError;
    return static_cast<long>(n);
}

std::optional<ProcessTable::TaskInfo> LinuxProcessTable::parseStat(std::string_view text, std::uint64_t pageSize,
                                                                   std::uint64_t* startTime) {
    // The name may hold spaces and parentheses: the fields start after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    text.remove_prefix(close + 1);
    // Fields from 3 (state) on; utime is field 14, stime 15, num_threads 20, rss 24.
    if (!skipField(text)) return std::nullopt;  // 3 state
    // Skips fields 4 through 13, which leaves utime and stime as the next two numbers.
    for (int field = 4; field < 14; ++field) {
        if (!skipField(text)) return std::nullopt;
    }
    std::uint64_t utime = 0;
    std::uint64_t stime = 0;
    if (!nextUInt(text, utime) || !nextUInt(text, stime)) return std::nullopt;
    for (int field = 16; field < 20; ++field) {
        if (!skipField(text)) return std::nullopt;
    }
    std::uint64_t threads = 0;
    if (!nextUInt(text, threads)) return std::nullopt;
    std::uint64_t started = 0;
    // Skips field 21, reads starttime from field 22 and skips vsize in field 23, which leaves rss
    // next.
    if (!skipField(text) || !nextUInt(text, started) || !skipField(text)) return std::nullopt;  // 21, 22, 23
    // rss is signed in the kernel's format; a negative value would be a kernel oddity: read as 0.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int64_t rss = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rss);
    if (ec != std::errc{} || ptr == text.data()) return std::nullopt;
    TaskInfo info;
    // For example, an rss of 5 pages at 4096 bytes gives 20480 resident bytes.
    info.residentBytes = rss > 0 ? static_cast<std::uint64_t>(rss) * pageSize : 0;
    info.totalUserTime = utime;
    info.totalSystemTime = stime;
    // Clamped so a huge thread count cannot wrap the 32-bit field.
    info.threadCount = static_cast<std::int32_t>(std::min<std::uint64_t>(threads, INT32_MAX));
    info.startTime = started;
    if (startTime != nullptr) *startTime = started;
    return info;
}

std::optional<std::uint64_t> LinuxProcessTable::readStartTime(std::int32_t pid, const SysRoot& root) {
    if (pid <= 0) return std::nullopt;
    const auto text = root.readText("proc/" + std::to_string(pid) + "/stat", kStatBufferSize);
    if (!text) return std::nullopt;
    // A page size of 1 is enough here because only the start time is used.
    const auto info = parseStat(*text, 1);
    if (!info) return std::nullopt;
    return info->startTime;
}

// Reads "key: value" lines. Only read_bytes and write_bytes count, a later duplicate overwrites an
// earlier one, and both must be present. For example, "read_bytes: 4096\nwrite_bytes: 512\n" gives
// {4096, 512, 0}.
std::optional<ProcessTable::ResourceUsage> LinuxProcessTable::parseIO(std::string_view text) {
    std::optional<std::uint64_t> read;
    std::optional<std::uint64_t> written;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const auto key = line.substr(0, colon);
        if (key != "read_bytes" && key != "write_bytes") continue;
        auto rest = line.substr(colon + 1);
        std::uint64_t value = 0;
        if (!nextUInt(rest, value)) continue;
        (key == "read_bytes" ? read : written) = value;
    }
    if (!read || !written) return std::nullopt;
    return ResourceUsage{*read, *written, 0};
}

std::optional<ProcessTable::TaskInfo> LinuxProcessTable::taskInfo(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    // On first sight the entry has start time 0 and an empty statName, so the checks below treat
    // it as changed and set both.
    Entry* entry = entryFor(pid);
    char buffer[kStatBufferSize];
    const long n = readCached(pid, "stat", entry->statFd, buffer, sizeof buffer);
    // An empty read is treated as a failure, the same as a read error.
    if (n <= 0) return std::nullopt;
    std::uint64_t startTime = 0;
    const std::string_view text(buffer, static_cast<std::size_t>(n));
    auto info = parseStat(text, pageSize_, &startTime);
    if (!info) return info;
    const auto open = text.find('(');
    const auto close = text.rfind(')');  // found: parseStat needs it
    // The name is taken between the first '(' and the last ')'. Comparing it with the kept one
    // detects an exec that kept the pid and start time.
    const std::string_view statName = open < close ? text.substr(open + 1, close - open - 1) : std::string_view{};
    if (startTime != entry->startTime || statName != entry->statName) {
        entry->statName.assign(statName);
        // Clearing the cached path and short name makes the next executablePath or shortName read
        // them again.
        entry->path.reset();
        entry->name.reset();
    }
    if (startTime != entry->startTime) {
        // A new process under this identifier (or the first sight of it): forget what was known
        // of the counters file.
        if (entry->ioFd >= 0) {
            ::close(entry->ioFd);
            --openCount_;
        }
        entry->ioFd = -1;
        entry->io = IOState::unknown;
        entry->startTime = startTime;
    }
    // The stat descriptor itself stays open: if it now fails, readCached reopens it by path.
    return info;
}

std::optional<ProcessTable::ResourceUsage> LinuxProcessTable::resourceUsage(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    Entry* entry = entryFor(pid);
    // Returns at once, without touching the file, for a process already found unreadable.
    if (entry->io == IOState::unreadable) return std::nullopt;
    char buffer[kIOBufferSize];
    const long n = readCached(pid, "io", entry->ioFd, buffer, sizeof buffer);
    if (n < 0) {
        // Another user's process (or a kernel without I/O accounting): it stays so while it lives.
        if (errno == EACCES || errno == EPERM || errno == ENOENT) entry->io = IOState::unreadable;
        return std::nullopt;
    }
    // Any successful read marks the file readable, even when its text lacks a counter and parseIO
    // returns no value.
    entry->io = IOState::open;
    return parseIO(std::string_view(buffer, static_cast<std::size_t>(n)));
}

std::string LinuxProcessTable::executablePath(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return {};
    std::lock_guard lock(mutex_);
    Entry* entry = existingEntry(pid);
    // The cached text is returned as is, including an empty one.
    if (entry != nullptr && entry->path) return *entry->path;
    char path[64];
    procPath(path, sizeof path, pid, "exe");
    char buffer[kPathBufferSize];
    const ssize_t n = ::readlinkat(procFd_, path, buffer, sizeof buffer);
    // readlinkat does not NUL-terminate, so the byte count bounds the string. A failure gives an
    // empty path.
    std::string result = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    if (entry != nullptr) entry->path = result;  // also "none" (a kernel thread, another user's process)
    return result;
}

std::string LinuxProcessTable::shortName(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return {};
    std::lock_guard lock(mutex_);
    Entry* entry = existingEntry(pid);
    if (entry != nullptr && entry->name) return *entry->name;
    char path[64];
    procPath(path, sizeof path, pid, "comm");
    // Opened and closed on each uncached call; comm is never kept in the descriptor cache.
    const int fd = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[kNameBufferSize];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return {};
    std::string_view name(buffer, static_cast<std::size_t>(n));
    // The kernel ends comm with a newline, which is dropped.
    if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
    std::string result(name);
    if (entry != nullptr) entry->name = result;
    return result;
}

}  // namespace vexo::platform
