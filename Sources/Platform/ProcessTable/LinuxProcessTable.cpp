/*
 * Reads process figures from procfs through one directory descriptor opened at construction. The
 * stat and io descriptors of each process are kept in entries sorted by pid. listAllPids reads the
 * directory, refits the descriptor budget and drops the entries of processes that are gone; the
 * per-process queries then find or add entries, starting their search at a cursor that expects the
 * listing's order. taskInfo's start time and stat name decide when a kept io descriptor and the
 * kept path and name are stale. One mutex guards all state, and readCached halves the budget when
 * the process runs out of descriptors.
 */
#include "Platform/ProcessTable/LinuxProcessTable.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vexo::platform {

namespace {

// Descriptors left for the rest of the program, subtracted from half the soft limit when the
// budget is fitted.
constexpr std::size_t kDescriptorReserve = 64;
// Room for processes that start between two listings, so they are kept from their first read.
constexpr std::size_t kNewProcessRoom = 256;
constexpr std::uint64_t kPFKernelThread = 0x00200000;  // PF_KTHREAD in the flags of `stat`
// A read returns at most this many bytes; a stat text cut short before rss fails to parse.
constexpr std::size_t kStatBufferSize = 2048;
constexpr std::size_t kIOBufferSize = 1024;
constexpr std::size_t kPathBufferSize = 4096;
constexpr std::size_t kNameBufferSize = 256;

/// "<pid>/<name>" into `out` (NUL-terminated).
void procPath(char* out, std::size_t size, std::int32_t pid, const char* name) {
    // The path is relative to procFd_, so openat resolves it under the root's proc;
    // "2147483647/stat" is 15 characters, well within the 64-byte buffers of the callers.
    std::snprintf(out, size, "%d/%s", pid, name);
}

/// The soft descriptor limit; "unlimited" reads as a very large number.
std::uint64_t softDescriptorLimit() {
    struct rlimit limit {};
    // An unreadable limit is taken as 1,024.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(limit.rlim_cur);
}

bool isOutOfDescriptors(int error) {
    // EMFILE is this process's limit and ENFILE the system's; either one makes readCached give up
    // its kept descriptors.
    return error == EMFILE || error == ENFILE;
}

// The two scanners below run for some 30 fields of every process on every pass: plain loops,
// no library call per field.

/// Reads the decimal number after the spaces at the start of `text`; false when there is none or
/// it does not fit 64 bits.
bool nextUInt(std::string_view& text, std::uint64_t& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    const char* const digits = p;
    std::uint64_t number = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        // Stops before number * 10 + digit passes UINT64_MAX: with number 1844674407370955161 and
        // digit 6, (max - 6) / 10 is 1844674407370955160, so it fails; digit 5 still fits.
        if (number > (UINT64_MAX - digit) / 10) return false;
        number = number * 10 + digit;
    }
    // No digit after the spaces (end of text, a sign or a letter) fails and leaves `text`
    // untouched.
    if (p == digits) return false;
    value = number;
    // Only the spaces and digits are consumed; whatever follows the number stays at the front.
    text.remove_prefix(static_cast<std::size_t>(p - text.data()));
    return true;
}

/// Skips the spaces and the field at the start of `text`; false when no field is left.
bool skipField(std::string_view& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    // Trailing spaces alone count as no field.
    if (p == end) return false;
    while (p != end && *p != ' ') ++p;
    text.remove_prefix(static_cast<std::size_t>(p - text.data()));
    return true;
}

/// Where the name in a `stat` text ends: its last ')' (the name itself may hold parentheses).
std::size_t nameEnd(std::string_view text) {
    // Searching from the end keeps a name such as "a) b" whole: in "5 (a) b) S …" the last ')' is
    // the one after b.
    const void* close = ::memrchr(text.data(), ')', text.size());
    return close == nullptr ? std::string_view::npos
                            : static_cast<std::size_t>(static_cast<const char*>(close) - text.data());
}

}  // namespace

LinuxProcessTable::LinuxProcessTable(SysRoot root) : root_(std::move(root)) {
    const auto proc = root_.path("proc");
    // If the open fails, procFd_ stays -1 and every query gives nothing.
    procFd_ = ::open(proc.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize > 0) pageSize_ = static_cast<std::uint64_t>(pageSize);
    long ticks = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0) ticks = 100;
    // Nanoseconds per clock tick: at 100 ticks a second, 10^9 / 100 is 10,000,000. The max keeps
    // the value at 1 or more even for a rate above 10^9, and 100 stands in when sysconf fails.
    timebase_.numerator = std::max<std::uint64_t>(1, 1'000'000'000ULL / static_cast<std::uint64_t>(ticks));
    timebase_.denominator = 1;
    // The budget before the first listing: no processes, so only the room for new ones, or less
    // under a small limit.
    fitBudget(0);
    // Each getdents64 call fills at most these 64 KiB, so a large /proc takes several calls.
    listing_.resize(64 * 1024);
}

LinuxProcessTable::~LinuxProcessTable() {
    // Kept stat and io descriptors are closed before the directory descriptor.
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

void LinuxProcessTable::closeEntry(Entry& entry) {
    if (entry.statFd >= 0) {
        ::close(entry.statFd);
        // openCount_ counts only kept descriptors, so each one closed here lowers it.
        --openCount_;
    }
    if (entry.ioFd >= 0) {
        ::close(entry.ioFd);
        --openCount_;
    }
    entry.statFd = -1;
    entry.ioFd = -1;
}

void LinuxProcessTable::forgetTexts(Entry& entry) {
    // Only entries that stored texts touch the map.
    if (entry.hasTexts) texts_.erase(entry.pid);
    entry.hasTexts = false;
}

std::optional<std::string>* LinuxProcessTable::keptText(std::int32_t pid, std::optional<std::string> Texts::*text) {
    Entry* entry = existingEntry(pid);
    // A process without an entry keeps no text, so its path or name is read fresh each time.
    if (entry == nullptr) return nullptr;
    // The entry is marked before its map slot is created, so forgetTexts will erase that slot
    // later.
    entry->hasTexts = true;
    return &(texts_[pid].*text);
}

void LinuxProcessTable::releaseAll() {
    // Entries stay, with their start times and io states; only their descriptors go.
    for (auto& entry : entries_) closeEntry(entry);
}

void LinuxProcessTable::releaseKeptFiles() {
    std::lock_guard lock(mutex_);
    releaseAll();
}

bool LinuxProcessTable::mayCache() const {
    // Checked after a file is opened and read, so one more is kept only while the count is under
    // budget.
    return openCount_ < budget_;
}

void LinuxProcessTable::fitBudget(std::size_t processCount) {
    const std::uint64_t limit = softDescriptorLimit();
    // A changed limit, for instance one raised by DescriptorLimit, lifts the ceiling set after
    // running out.
    if (limit != knownLimit_) {
        knownLimit_ = limit;
        ceiling_ = SIZE_MAX;
    }
    const std::uint64_t half = limit / 2;
    const std::uint64_t allowed = half > kDescriptorReserve ? half - kDescriptorReserve : 0;
    const std::uint64_t wanted = 2 * static_cast<std::uint64_t>(processCount) + kNewProcessRoom;
    // With a limit of 1,024, half is 512 and 448 is allowed, so 300 processes (wanting 856) get
    // 448. With a limit of 1,048,576 the same 300 get 856.
    budget_ = static_cast<std::size_t>(std::min({wanted, allowed, static_cast<std::uint64_t>(ceiling_)}));
}

bool LinuxProcessTable::listAllPids(std::vector<std::int32_t>& pids) {
    pids.clear();
    // procFd_ is set only by the constructor, so it can be tested before locking.
    if (procFd_ < 0) return false;
    std::lock_guard lock(mutex_);
    // The kept directory descriptor is read again from its start.
    if (::lseek(procFd_, 0, SEEK_SET) != 0) return false;
    bool failed = false;
    for (;;) {
        // getdents64 is called directly and returns raw records from the kept descriptor, without
        // a DIR stream.
        const long n = ::syscall(SYS_getdents64, procFd_, listing_.data(), listing_.size());
        if (n < 0) {
            // An interrupted call is retried; any other error discards the partial list.
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (n == 0) break;
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(listing_.data() + offset);
            // d_reclen moves to the next record, also past names that are skipped.
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            // Only names starting with 1–9 can be pids, which skips "self", dot entries and the
            // like; from_chars then rejects names with trailing non-digits or values past
            // INT32_MAX.
            if (name[0] < '1' || name[0] > '9') continue;
            std::int32_t pid = 0;
            const std::string_view text(name);
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
            if (ec == std::errc{} && ptr == text.data() + text.size() && pid > 0) pids.push_back(pid);
        }
    }
    if (failed) {
        pids.clear();
        return false;
    }
    // Sorted so that the listing and entries_ follow the same ascending order for the merge below
    // and for the cursor.
    std::sort(pids.begin(), pids.end());
    // The budget is refit only when the processes could outgrow it or it is more than 512 above
    // their need. At a budget of 856, a listing of 429 or more, or of 171 or fewer, refits; 172 to
    // 428 leave it alone.
    if (2 * pids.size() > budget_ || 2 * pids.size() + 2 * kNewProcessRoom < budget_) fitBudget(pids.size());

    // Forget the processes that are gone; keep the others' open files.
    std::size_t kept = 0;
    auto listed = pids.begin();
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        // Both sequences ascend, so each search resumes from the last match and the whole loop is
        // one merge pass.
        listed = std::lower_bound(listed, pids.end(), entry.pid);
        if (listed != pids.end() && *listed == entry.pid) {
            // Surviving entries move down in place and keep their order.
            if (kept != index) entries_[kept] = entry;
            ++kept;
        } else {
            // A vanished process's descriptors are closed and its kept texts dropped.
            closeEntry(entry);
            forgetTexts(entry);
        }
    }
    entries_.resize(kept);
    // A new pass starts its lookups from the first entry.
    cursor_ = 0;
    return true;
}

std::vector<LinuxProcessTable::Entry>::iterator LinuxProcessTable::position(std::int32_t pid) {
    // The same process again (task figures, then counters), or the next one of the listing.
    for (std::size_t index = cursor_; index < entries_.size() && index < cursor_ + 2; ++index) {
        if (entries_[index].pid == pid) {
            cursor_ = index;
            return entries_.begin() + static_cast<std::ptrdiff_t>(index);
        }
    }
    // Otherwise a binary search gives the entry or the place where it belongs, and the cursor
    // moves there either way.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), pid,
                                     [](const Entry& entry, std::int32_t value) { return entry.pid < value; });
    cursor_ = static_cast<std::size_t>(it - entries_.begin());
    return it;
}

LinuxProcessTable::Entry* LinuxProcessTable::entryFor(std::int32_t pid) {
    auto it = position(pid);
    // The insertion keeps entries_ sorted; a new entry has no descriptors and a start time of 0.
    // The returned pointer holds only until the next insertion or listing.
    if (it == entries_.end() || it->pid != pid) it = entries_.insert(it, Entry{pid});
    return &*it;
}

LinuxProcessTable::Entry* LinuxProcessTable::existingEntry(std::int32_t pid) {
    const auto it = position(pid);
    return it == entries_.end() || it->pid != pid ? nullptr : &*it;
}

long LinuxProcessTable::readCached(std::int32_t pid, const char* name, int& fd, char* buffer, std::size_t size) {
    if (fd >= 0) {
        // pread at offset 0 reads the file again from its start without a seek.
        const ssize_t n = ::pread(fd, buffer, size, 0);
        if (n >= 0) return static_cast<long>(n);
        // The process this descriptor belonged to is gone; its identifier may have a new owner.
        ::close(fd);
        fd = -1;
        --openCount_;
    }
    char path[64];
    procPath(path, sizeof path, pid, name);
    int opened = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    // Out of descriptors: every kept one is closed, the budget halved (448 becomes 224) and capped
    // there by ceiling_ until the limit changes, then the open is tried once more.
    if (opened < 0 && isOutOfDescriptors(errno)) {
        releaseAll();
        budget_ /= 2;
        ceiling_ = budget_;
        opened = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    }
    if (opened < 0) return -1;
    const ssize_t n = ::pread(opened, buffer, size, 0);
    // errno is saved before close can change it, so the caller sees the read's error.
    const int readError = errno;
    // After a successful read the descriptor is kept only while under budget; otherwise it is
    // closed and reopened on the next call.
    if (n >= 0 && mayCache()) {
        fd = opened;
        ++openCount_;
    } else {
        ::close(opened);
    }
    errno = readError;
    return static_cast<long>(n);
}

std::optional<ProcessTable::TaskInfo> LinuxProcessTable::parseStat(std::string_view text, std::uint64_t pageSize) {
    // The name may hold spaces and parentheses: the fields start after the last ')'.
    const auto close = nameEnd(text);
    if (close == std::string_view::npos) return std::nullopt;
    // `text` now starts at the space before the state field.
    text.remove_prefix(close + 1);
    // Fields from 3 (state) on; flags is field 9, utime 14, stime 15, num_threads 20, rss 24.
    if (!skipField(text)) return std::nullopt;  // 3 state
    for (int field = 4; field < 9; ++field) {
        if (!skipField(text)) return std::nullopt;
    }
    std::uint64_t flags = 0;
    if (!nextUInt(text, flags)) return std::nullopt;
    for (int field = 10; field < 14; ++field) {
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
    // Field 22 is the start time in ticks after boot; 21 and 23 are skipped.
    if (!skipField(text) || !nextUInt(text, started) || !skipField(text)) return std::nullopt;  // 21, 22, 23
    // rss is signed in the kernel's format; a negative value would be a kernel oddity: read as 0.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::int64_t rss = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rss);
    if (ec != std::errc{} || ptr == text.data()) return std::nullopt;
    TaskInfo info;
    // Pages become bytes: 1,000 pages of 4,096 bytes are 4,096,000.
    info.residentBytes = rss > 0 ? static_cast<std::uint64_t>(rss) * pageSize : 0;
    info.totalUserTime = utime;
    info.totalSystemTime = stime;
    // A thread count above INT32_MAX is clamped to it.
    info.threadCount = static_cast<std::int32_t>(std::min<std::uint64_t>(threads, INT32_MAX));
    info.startTime = started;
    info.isKernelThread = (flags & kPFKernelThread) != 0;
    return info;
}

std::optional<ProcessTable::ResourceUsage> LinuxProcessTable::parseIO(std::string_view text) {
    std::optional<std::uint64_t> read;
    std::optional<std::uint64_t> written;
    // The text is scanned line by line for "read_bytes:" and "write_bytes:"; other keys, lines
    // without a colon and unparsable values are skipped, and a repeated key keeps its last value.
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
    // Both counters must be present; the third figure, idle wake-ups, is 0.
    if (!read || !written) return std::nullopt;
    return ResourceUsage{*read, *written, 0};
}

std::optional<ProcessTable::TaskInfo> LinuxProcessTable::taskInfo(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    // An entry is added even for a pid missing from the last listing; the next listing drops it if
    // the pid is still missing.
    Entry* entry = entryFor(pid);
    char buffer[kStatBufferSize];
    const long n = readCached(pid, "stat", entry->statFd, buffer, sizeof buffer);
    // An empty or failed read gives no value and leaves the entry's start time and name hash
    // unchanged.
    if (n <= 0) return std::nullopt;
    const std::string_view text(buffer, static_cast<std::size_t>(n));
    auto info = parseStat(text, pageSize_);
    if (!info) return info;
    const std::uint64_t startTime = info->startTime;
    const auto open = text.find('(');
    const auto close = nameEnd(text);  // found: parseStat needs it
    // The name runs from the first '(' to the last ')': in "12 (x (y)) S" it is "x (y)".
    const std::string_view statName = open < close ? text.substr(open + 1, close - open - 1) : std::string_view{};
    const std::size_t nameHash = std::hash<std::string_view>{}(statName);
    // A new start time or a changed name (an exec) makes the kept path and name stale.
    if (startTime != entry->startTime || nameHash != entry->statNameHash) {
        entry->statNameHash = nameHash;
        forgetTexts(*entry);
    }
    if (startTime != entry->startTime) {
        // A new process under this identifier (or the first sight of it): forget what was known
        // of the counters file.
        if (entry->ioFd >= 0) {
            ::close(entry->ioFd);
            --openCount_;
        }
        entry->ioFd = -1;
        // Back to unknown, so a process that took over an unreadable one's identifier is asked
        // again.
        entry->io = IOState::unknown;
        entry->startTime = startTime;
    }
    return info;
}

std::optional<ProcessTable::ResourceUsage> LinuxProcessTable::resourceUsage(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    Entry* entry = entryFor(pid);
    // Unreadable counters are skipped until taskInfo sees a new start time.
    if (entry->io == IOState::unreadable) return std::nullopt;
    char buffer[kIOBufferSize];
    const long n = readCached(pid, "io", entry->ioFd, buffer, sizeof buffer);
    if (n < 0) {
        // Another user's process (or a kernel without I/O accounting): it stays so while it lives.
        if (errno == EACCES || errno == EPERM || errno == ENOENT) entry->io = IOState::unreadable;
        return std::nullopt;
    }
    // A read of zero bytes also counts as open; parseIO then gives no value.
    entry->io = IOState::open;
    return parseIO(std::string_view(buffer, static_cast<std::size_t>(n)));
}

std::string LinuxProcessTable::executablePath(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return {};
    std::lock_guard lock(mutex_);
    std::optional<std::string>* kept = keptText(pid, &Texts::path);
    // A kept path, even an empty one, answers without reading the link.
    if (kept != nullptr && *kept) return **kept;
    char path[64];
    procPath(path, sizeof path, pid, "exe");
    char buffer[kPathBufferSize];
    // readlinkat writes no terminating NUL; the byte count gives the length, and at most 4,096
    // bytes are returned.
    const ssize_t n = ::readlinkat(procFd_, path, buffer, sizeof buffer);
    std::string result = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    if (kept != nullptr) *kept = result;  // also "none" (a kernel thread, another user's process)
    return result;
}

std::string LinuxProcessTable::shortName(std::int32_t pid) {
    if (procFd_ < 0 || pid <= 0) return {};
    std::lock_guard lock(mutex_);
    std::optional<std::string>* kept = keptText(pid, &Texts::name);
    if (kept != nullptr && *kept) return **kept;
    char path[64];
    procPath(path, sizeof path, pid, "comm");
    // comm is never among the kept descriptors: it is opened and closed for each read, and the
    // kept text makes such reads rare.
    const int fd = ::openat(procFd_, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[kNameBufferSize];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return {};
    std::string_view name(buffer, static_cast<std::size_t>(n));
    // comm ends in a newline, removed here: "bash\n" becomes "bash".
    if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
    std::string result(name);
    if (kept != nullptr) *kept = result;
    return result;
}

}  // namespace vexo::platform
