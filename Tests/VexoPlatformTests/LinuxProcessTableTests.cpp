/*
 * Exercises LinuxProcessTable over a fixture tree, small trees written in temp directories, and
 * the live /proc. Callers list pids first, then ask taskInfo for each pid, then resourceUsage.
 * Between passes the table keeps open descriptors on per-process files and reuses cached path and
 * name. It rereads these only when a process's start time or stat name changes, which marks a new
 * process or an exec. The number of kept files is bounded by descriptorBudget, which follows both
 * the listed process count and RLIMIT_NOFILE. releaseKeptFiles drops them all.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Platform/ProcessTable/DescriptorLimit.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

// Resident size in stat is counted in pages, so expected bytes are page counts times this.
std::uint64_t pageSize() {
    return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST(LinuxProcessTable, ReadsAFixtureTree) {
    LinuxProcessTable table(test::fixtureRoot("linux-processes"));
    // The vector starts non-empty to show that listAllPids replaces its contents rather than
    // appending.
    std::vector<std::int32_t> pids{99};
    ASSERT_TRUE(table.listAllPids(pids));
    EXPECT_EQ(pids, (std::vector<std::int32_t>{1, 42, 300, 301}));  // "self", "stat", "sys" are not processes

    const auto systemd = table.taskInfo(1);
    ASSERT_TRUE(systemd);
    // Fields follow the stat line: resident pages times page size, user ticks, system ticks,
    // thread count, start time.
    EXPECT_EQ(*systemd, (ProcessTable::TaskInfo{3000 * pageSize(), 250, 130, 1, 12}));
    // A name with spaces and parentheses does not shift the fields.
    const auto content = table.taskInfo(300);
    ASSERT_TRUE(content);
    // 51200 resident pages; the name in this fixture holds spaces and parentheses.
    EXPECT_EQ(*content, (ProcessTable::TaskInfo{51200 * pageSize(), 1200, 300, 27, 5000}));
    // Pid 7 has no directory in the tree, so no info.
    EXPECT_FALSE(table.taskInfo(7));
    // A kernel thread carries PF_KTHREAD in its flags.
    const auto worker = table.taskInfo(42);
    ASSERT_TRUE(worker);
    EXPECT_TRUE(worker->isKernelThread);

    // The first two figures are read_bytes and write_bytes from the io file.
    EXPECT_EQ(table.resourceUsage(1), (ProcessTable::ResourceUsage{4'096'000, 2'048'000, 0}));
    EXPECT_FALSE(table.resourceUsage(301));  // no counters file

    EXPECT_EQ(table.executablePath(1), "/usr/lib/systemd/systemd");
    EXPECT_EQ(table.executablePath(42), "");  // kernel threads have no executable
    EXPECT_EQ(table.shortName(42), "kworker/0:1-events");
    // An unknown pid gives an empty name, not an error.
    EXPECT_EQ(table.shortName(7), "");

    const long ticks = ::sysconf(_SC_CLK_TCK);
    // The timebase turns clock ticks into nanoseconds: at 100 ticks per second the numerator is
    // 10,000,000 over 1.
    EXPECT_EQ(table.timebase().numerator, 1'000'000'000ULL / static_cast<std::uint64_t>(ticks));
    EXPECT_EQ(table.timebase().denominator, 1u);
}

TEST(LinuxProcessTable, AsksForMissingCountersAgainOnlyForANewProcess) {
    // A per-pid directory name keeps concurrent test runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("vexo-proc-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "proc/500");
    // A minimal stat line whose only varying field is the start time, field 22.
    const auto writeStat = [&](int startTime) {
        std::ofstream(dir / "proc/500/stat")
            << "500 (p) S 1 1 1 0 -1 0 0 0 0 0 5 6 0 0 20 0 1 0 " << startTime << " 1000 10 0\n";
    };
    writeStat(100);
    // The table reads dir/proc instead of the real /proc.
    LinuxProcessTable table{SysRoot(dir)};
    std::vector<std::int32_t> pids;
    // Listing comes first, so the table knows pid 500 before it is queried.
    ASSERT_TRUE(table.listAllPids(pids));
    ASSERT_TRUE(table.taskInfo(500));
    // No io file exists yet, so the counters are missing.
    EXPECT_FALSE(table.resourceUsage(500));
    std::ofstream(dir / "proc/500/io") << "read_bytes: 7\nwrite_bytes: 8\n";
    ASSERT_TRUE(table.taskInfo(500));
    EXPECT_FALSE(table.resourceUsage(500));  // the same process: not asked again
    writeStat(200);                          // another process under the same identifier
    ASSERT_TRUE(table.taskInfo(500));
    // Start time 100 became 200, so this is a new process and its now-present io file is read: {7,
    // 8, 0}.
    EXPECT_EQ(table.resourceUsage(500), (ProcessTable::ResourceUsage{7, 8, 0}));
    std::filesystem::remove_all(dir);
}

TEST(LinuxProcessTable, KeepsPathAndNameUntilTheProcessExecsOrIsReplaced) {
    const auto dir = std::filesystem::temp_directory_path() / ("vexo-proc-names-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "proc/500");
    // Rewrites stat, comm and the exe link together; the old link is removed first because
    // create_symlink fails on an existing path.
    const auto write = [&](const std::string& name, int startTime, const std::string& exe) {
        std::ofstream(dir / "proc/500/stat")
            << "500 (" << name << ") S 1 1 1 0 -1 0 0 0 0 0 5 6 0 0 20 0 1 0 " << startTime << " 1000 10 0\n";
        std::ofstream(dir / "proc/500/comm") << name << "\n";
        std::filesystem::remove(dir / "proc/500/exe");
        std::filesystem::create_symlink(exe, dir / "proc/500/exe");
    };
    write("sh", 100, "/usr/bin/sh");
    LinuxProcessTable table{SysRoot(dir)};
    std::vector<std::int32_t> pids;
    ASSERT_TRUE(table.listAllPids(pids));
    ASSERT_TRUE(table.taskInfo(500));
    EXPECT_EQ(table.executablePath(500), "/usr/bin/sh");
    EXPECT_EQ(table.shortName(500), "sh");

    // The files are not read again while the process stays the same.
    std::filesystem::remove(dir / "proc/500/exe");
    std::filesystem::create_symlink("/elsewhere", dir / "proc/500/exe");
    std::ofstream(dir / "proc/500/comm") << "other\n";
    ASSERT_TRUE(table.taskInfo(500));
    // The link and comm changed on disk, but the cached path and name are still returned for the
    // same process.
    EXPECT_EQ(table.executablePath(500), "/usr/bin/sh");
    EXPECT_EQ(table.shortName(500), "sh");

    // An exec shows as a new name in `stat`.
    write("make", 100, "/usr/bin/make");
    ASSERT_TRUE(table.taskInfo(500));
    EXPECT_EQ(table.executablePath(500), "/usr/bin/make");
    EXPECT_EQ(table.shortName(500), "make");

    // Another process under the same identifier, with the same name.
    write("make", 200, "/opt/bin/make");
    ASSERT_TRUE(table.taskInfo(500));
    EXPECT_EQ(table.executablePath(500), "/opt/bin/make");
    std::filesystem::remove_all(dir);
}

TEST(LinuxProcessTable, RejectsDamagedFiles) {
    // Empty text is rejected.
    EXPECT_FALSE(LinuxProcessTable::parseStat("", 4096));
    // Too few fields after the name are rejected.
    EXPECT_FALSE(LinuxProcessTable::parseStat("12 (name) S 1 2 3", 4096));
    EXPECT_FALSE(
        LinuxProcessTable::parseStat("12 name S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22", 4096));
    // A negative resident size reads as 0.
    const auto info = LinuxProcessTable::parseStat("12 (n) S 1 1 1 0 -1 0 0 0 0 0 5 6 0 0 20 0 3 0 77 1000 -4 0", 4096);
    ASSERT_TRUE(info);
    // The fields read as: 5 user ticks, 6 system ticks, 3 threads, start time 77, with the -4
    // resident pages clamped to 0 bytes.
    EXPECT_EQ(*info, (ProcessTable::TaskInfo{0, 5, 6, 3, 77}));
    // An io text lacking read_bytes and write_bytes is rejected.
    EXPECT_FALSE(LinuxProcessTable::parseIO("rchar: 1\nwchar: 2\n"));
    // A non-numeric value fails the whole parse.
    EXPECT_FALSE(LinuxProcessTable::parseIO("read_bytes: x\nwrite_bytes: 2\n"));
}

TEST(LinuxProcessTable, ReadsThisProcess) {
    LinuxProcessTable table;
    std::vector<std::int32_t> pids;
    ASSERT_TRUE(table.listAllPids(pids));
    const auto self = static_cast<std::int32_t>(::getpid());
    // binary_search needs the listing in ascending order, as the fixture listing above also is.
    EXPECT_TRUE(std::binary_search(pids.begin(), pids.end(), self));
    const auto info = table.taskInfo(self);
    ASSERT_TRUE(info);
    EXPECT_GT(info->residentBytes, 0u);
    EXPECT_GE(info->threadCount, 1);
    EXPECT_TRUE(table.resourceUsage(self));  // our own counters are always readable
    char exe[4096];
    // readlink writes no terminating NUL, so only n bytes form the path.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    ASSERT_GT(n, 0);
    EXPECT_EQ(table.executablePath(self), std::string(exe, static_cast<std::size_t>(n)));
    EXPECT_FALSE(table.shortName(self).empty());
    EXPECT_GT(table.descriptorBudget(), 0u);
}

TEST(LinuxProcessTable, KeptFilesFollowTheProcessCountWithinTheDescriptorLimit) {
    // 60 listed processes want 2 × 60 files plus room for 256 new ones.
    const auto dir = std::filesystem::temp_directory_path() / ("vexo-proc-budget-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (int pid = 1000; pid < 1060; ++pid) std::filesystem::create_directories(dir / "proc" / std::to_string(pid));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The raise step needs the budget to reach the full 2 × 60 + 256 = 376; with a hard limit of
    // 1024, half less 64 is 448, which is enough.
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 1024) GTEST_SKIP() << "hard descriptor limit too low";
    struct rlimit low = saved;
    low.rlim_cur = 300;  // half of it less a reserve of 64: 86 kept files at most
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);

    LinuxProcessTable table{SysRoot(dir)};
    std::vector<std::int32_t> pids;
    ASSERT_TRUE(table.listAllPids(pids));
    EXPECT_EQ(pids.size(), 60u);
    // The listing wants 376 files, but the lowered limit caps it at 300 / 2 − 64 = 86.
    EXPECT_EQ(table.descriptorBudget(), 86u);

    // Raised at start, as the tool does: the next listing takes the new limit.
    EXPECT_EQ(DescriptorLimit::raiseSoftLimitToHard(),
              saved.rlim_max == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(saved.rlim_max));
    ASSERT_TRUE(table.listAllPids(pids));
    // With the soft limit raised to the hard limit, the cap is at least 448, so the wanted 376 is
    // granted.
    EXPECT_EQ(table.descriptorBudget(), 2 * 60u + 256u);

    ::setrlimit(RLIMIT_NOFILE, &saved);
    std::filesystem::remove_all(dir);
}

TEST(LinuxProcessTable, ForgetsProcessesThatEnded) {
    LinuxProcessTable table;
    // The child blocks in pause until it is killed, so it stays alive while it is read.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    std::vector<std::int32_t> pids;
    ASSERT_TRUE(table.listAllPids(pids));
    ASSERT_TRUE(table.taskInfo(child));
    ASSERT_TRUE(table.resourceUsage(child));
    const auto cachedWithChild = table.cachedDescriptorCount();
    // taskInfo and resourceUsage each keep a file of the child, hence at least two.
    EXPECT_GE(cachedWithChild, 2u);

    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped its /proc entry is gone, so the kept descriptors no longer read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // The kept descriptors of the reaped process fail and are dropped, not reported as figures.
    EXPECT_FALSE(table.taskInfo(child));
    EXPECT_FALSE(table.resourceUsage(child));
    ASSERT_TRUE(table.listAllPids(pids));
    EXPECT_FALSE(std::binary_search(pids.begin(), pids.end(), static_cast<std::int32_t>(child)));
    // At least the child's two kept descriptors have been dropped.
    EXPECT_LE(table.cachedDescriptorCount(), cachedWithChild - 2);
}

TEST(LinuxProcessTable, ReleasesEveryKeptFileAndOpensThemAgainForTheNextPass) {
    LinuxProcessTable table;
    const auto openProcFiles = [] {
        std::size_t count = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(fd.path(), ec).string();
            // Counts links to /proc/<pid> files only; the iterator's own descriptor on this
            // process's fd directory counts in every call alike, so differences stay exact.
            if (target.starts_with("/proc/") && target.size() > 6 && target[6] >= '1' && target[6] <= '9') ++count;
        }
        return count;
    };
    const auto pass = [&table] {
        std::vector<std::int32_t> pids;
        ASSERT_TRUE(table.listAllPids(pids));
        for (const auto pid : pids) {
            // resourceUsage is asked only after taskInfo succeeded, matching the order the table
            // is used in.
            if (table.taskInfo(pid)) table.resourceUsage(pid);
        }
    };
    const auto before = openProcFiles();
    pass();
    EXPECT_GE(table.cachedDescriptorCount(), 2u);
    // Each extra /proc/<pid> descriptor is one the table keeps.
    EXPECT_EQ(openProcFiles(), before + table.cachedDescriptorCount());

    table.releaseKeptFiles();
    EXPECT_EQ(table.cachedDescriptorCount(), 0u);
    EXPECT_EQ(openProcFiles(), before);  // no /proc/<pid> file of any process held
    // A second release with nothing kept must still leave the count at zero.
    table.releaseKeptFiles();            // nothing left to let go of
    EXPECT_EQ(table.cachedDescriptorCount(), 0u);

    // The next pass reads every process as before and keeps its files again.
    const auto self = static_cast<std::int32_t>(::getpid());
    pass();
    EXPECT_GE(table.cachedDescriptorCount(), 2u);
    ASSERT_TRUE(table.taskInfo(self));
    EXPECT_TRUE(table.resourceUsage(self));
}

}  // namespace
}  // namespace vexo::platform
