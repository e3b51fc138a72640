/*
 * Drives TopProcessSampler through a fake process table whose per-pid task info, resource usage,
 * names and listing order each test sets by hand, then reads the four ranked lists (CPU, memory,
 * disk, energy) that sample(limit, now) returns. Rates need two calls: the first call stores a
 * reading per process, and the next divides the growth of each counter by the wall time between
 * the two `now` values. Many tests therefore sample once at 0 ms and again later. The fake also
 * counts task, usage and name queries, so tests can check what the sampler asks for. Two tests use
 * the Linux backend instead, one on a fixture tree and one on this machine.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "Platform/ProcessTable/FakeProcessTable.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Support/Eventually.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Readers/TopProcessSampler.hpp"
#include "VexoKesraCoreTests/ProcessorTime.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::FakeProcessTable;
using platform::ProcessTable;

constexpr std::uint64_t kSecond = 1'000'000'000;  // the fake's time unit is the nanosecond
constexpr std::uint64_t kMB = 1'000'000;

/// A process with `resident` bytes, `cpuNs` of CPU time and the given disk counters.
FakeProcessTable::Process proc(std::string path, std::uint64_t resident, std::uint64_t cpuNs = 0,
                               std::uint64_t read = 0, std::uint64_t written = 0, std::uint64_t wakeups = 0,
                               std::int32_t threads = 1) {
    FakeProcessTable::Process p;
    // CPU time is split into a user half and a system half, with the remainder on the system side,
    // so an odd total such as 1,900,001 ns is kept whole as 950,000 + 950,001.
    p.task = ProcessTable::TaskInfo{resident, cpuNs / 2, cpuNs - cpuNs / 2, threads};
    p.usage = ProcessTable::ResourceUsage{read, written, wakeups};
    p.path = std::move(path);
    return p;
}

// Reduces a ranked list to its pids in list order, so ranking checks compare plain vectors.
std::vector<std::int32_t> pidsOf(const std::vector<TopProcessEntry>& list) {
    std::vector<std::int32_t> pids;
    for (const auto& entry : list) pids.push_back(entry.pid);
    return pids;
}

// Builds the sampler lazily on the first get(), so a test can set the fake's timebase, listing
// order or failure flag before the sampler exists. Later calls return the same sampler, which
// keeps its stored readings between samples.
struct TopProcessRig {
    std::shared_ptr<FakeProcessTable> table = std::make_shared<FakeProcessTable>();
    std::unique_ptr<TopProcessSampler> sampler;
    TopProcessSampler& get() {
        if (!sampler) sampler = std::make_unique<TopProcessSampler>(table);
        return *sampler;
    }
};

// A first call has no earlier reading, so every rate is 0 and only resident size can make a
// process a candidate: 8,000,000 bytes is listed and 7,999,999 is not, although both carry CPU and
// disk counters.
TEST(TopProcessSampler, FirstCallListsOnlyLargeProcesses) {
    TopProcessRig rig;
    rig.table->processes[10] = proc("/usr/bin/big", 8'000'000, 5 * kSecond, 1 * kMB);
    rig.table->processes[11] = proc("/usr/bin/small", 7'999'999, 5 * kSecond, 1 * kMB);
    rig.table->processes[10].task->startTime = 4242;
    const auto result = rig.get().sample(8, testing::kReaderStart);
    ASSERT_EQ(pidsOf(result.topCPU), std::vector<std::int32_t>{10});
    const auto& entry = result.topCPU[0];
    EXPECT_EQ(entry.id, 10);
    EXPECT_EQ(entry.startTime, 4242u);  // the sampled identity travels with the entry
    EXPECT_EQ(entry.name, "big");
    EXPECT_EQ(entry.executablePath, "/usr/bin/big");
    EXPECT_EQ(entry.cpuPercent, 0);
    EXPECT_EQ(entry.diskReadBytesPerSec, 0);
    EXPECT_EQ(entry.energyImpactScore, 0);
    EXPECT_EQ(entry.memoryBytes, 8'000'000);
    EXPECT_EQ(pidsOf(result.topMemory), std::vector<std::int32_t>{10});
    EXPECT_EQ(pidsOf(result.topDisk), std::vector<std::int32_t>{10});
    EXPECT_EQ(pidsOf(result.topEnergy), std::vector<std::int32_t>{10});
}

TEST(TopProcessSampler, AppliesTheCandidateThresholds) {
    // Over one second: CPU 0.19 % / 0.2 %; disk 4,095 / 4,096 bytes per second; 7 MB resident.
    TopProcessRig rig;
    rig.table->processes[1] = proc("/bin/cpu-low", 7 * kMB);
    rig.table->processes[2] = proc("/bin/cpu-at", 7 * kMB);
    rig.table->processes[3] = proc("/bin/disk-low", 7 * kMB);
    rig.table->processes[4] = proc("/bin/disk-at", 7 * kMB);
    // All four are at 7 MB, under the memory threshold, so only their rates can list them; this
    // call just stores the readings.
    rig.get().sample(8, testing::readerMilliseconds(0));
    // pid 1 gets 0.19 % CPU and 4,095 B/s of reads, each one short of its threshold.
    rig.table->processes[1] = proc("/bin/cpu-low", 7 * kMB, 1'900'000, 4095);
    rig.table->processes[2] = proc("/bin/cpu-at", 7 * kMB, 2'000'000);
    // Disk is judged on reads plus writes: 2,000 + 2,095 = 4,095 B/s misses, while 2,000 + 2,096 =
    // 4,096 B/s is listed.
    rig.table->processes[3] = proc("/bin/disk-low", 7 * kMB, 0, 2000, 2095);
    rig.table->processes[4] = proc("/bin/disk-at", 7 * kMB, 0, 2000, 2096);
    const auto result = rig.get().sample(8, testing::readerMilliseconds(1000));
    auto listed = pidsOf(result.topMemory);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::int32_t>{2, 4}));
}

TEST(TopProcessSampler, MeasuresRatesBetweenCalls) {
    TopProcessRig rig;
    rig.table->processes[7] = proc("/opt/app/worker", 20 * kMB, 10 * kSecond, 1 * kMB, 2 * kMB, 100, 12);
    rig.get().sample(8, testing::readerMilliseconds(0));
    // 2.5 s of CPU time over 1 s of wall time; 10 MB/s of disk traffic; 50 wake-ups per second.
    rig.table->processes[7] = proc("/opt/app/worker", 20 * kMB, 12'500'000'000, 5 * kMB, 8 * kMB, 150, 12);
    // Over the 1 s gap: CPU (12.5 − 10) s / 1 s = 250 %, more than one core; reads 5 − 1 = 4 MB/s;
    // writes 8 − 2 = 6 MB/s.
    const auto entry = rig.get().sample(8, testing::readerMilliseconds(1000)).topCPU.at(0);
    EXPECT_DOUBLE_EQ(entry.cpuPercent, 250);
    EXPECT_DOUBLE_EQ(entry.diskReadBytesPerSec, 4 * kMB);
    EXPECT_DOUBLE_EQ(entry.diskWriteBytesPerSec, 6 * kMB);
    // 250 for CPU, plus 2 for 50 wake-ups per second, plus 2 for 10 MB/s of combined disk traffic.
    EXPECT_DOUBLE_EQ(entry.energyImpactScore, 250 + 2 + 2);
    EXPECT_EQ(entry.threadCount, 12);
}

TEST(TopProcessSampler, ScoresEnergy) {
    TopProcessRig rig;
    rig.table->processes[5] = proc("/bin/e", 10 * kMB, 0, 0, 0, 0);
    rig.get().sample(8, testing::readerMilliseconds(0));
    // 10 % CPU, 50 idle wake-ups per second, 10,000,000 bytes per second of disk traffic.
    rig.table->processes[5] = proc("/bin/e", 10 * kMB, kSecond / 5, 10 * kMB, 10 * kMB, 100);
    // The gap is 2 s, so 0.2 s of CPU is 10 %, 100 wake-ups are 50 per second and 20 MB of reads
    // and writes are 10 MB/s. The expected 14 is 10 + 2 + 2, the same weights as the 250 % case.
    const auto entry = rig.get().sample(8, testing::readerMilliseconds(2000)).topEnergy.at(0);
    EXPECT_DOUBLE_EQ(entry.cpuPercent, 10);
    EXPECT_DOUBLE_EQ(entry.energyImpactScore, 14);
}

TEST(TopProcessSampler, ConvertsTheTimebaseWithIntegerDivisionFirst) {
    TopProcessRig rig;
    // Set before the first get(), so the sampler is built on a table that already has this
    // timebase.
    rig.table->base = ProcessTable::Timebase{125, 3};
    FakeProcessTable::Process p = proc("/bin/t", 10 * kMB);
    p.task->totalUserTime = 0;
    p.task->totalSystemTime = 0;
    rig.table->processes[9] = p;
    rig.get().sample(8, testing::readerMilliseconds(0));
    // 24,000,001 units: 125 × (24,000,001 ÷ 3 = 8,000,000) = 1 s of CPU over 1 s.
    p.task->totalUserTime = 24'000'001;
    rig.table->processes[9] = p;
    // Multiplying first would give 3,000,000,125 ÷ 3 = 1,000,000,041 ns, just over 100 %. Dividing
    // first drops the stray unit and gives exactly 1,000,000,000 ns.
    EXPECT_DOUBLE_EQ(rig.get().sample(8, testing::readerMilliseconds(1000)).topCPU.at(0).cpuPercent, 100);

    TopProcessRig zero;
    zero.table->base = ProcessTable::Timebase{0, 0};  // raised to 1 / 1
    zero.table->processes[9] = proc("/bin/t", 10 * kMB, 0);
    zero.get().sample(8, testing::readerMilliseconds(0));
    zero.table->processes[9] = proc("/bin/t", 10 * kMB, kSecond);
    // With both parts 0 the conversion acts as 1 / 1, so counter units are nanoseconds: 1 s of CPU
    // over 1 s is 100 %.
    EXPECT_DOUBLE_EQ(zero.get().sample(8, testing::readerMilliseconds(1000)).topCPU.at(0).cpuPercent, 100);
}

TEST(TopProcessSampler, ShortIntervalsGiveNoRatesButMoveTheBaseline) {
    TopProcessRig rig;
    rig.table->processes[3] = proc("/bin/p", 10 * kMB, 0);
    rig.get().sample(8, testing::readerMilliseconds(0));
    rig.table->processes[3] = proc("/bin/p", 10 * kMB, kSecond);
    // 30 ms is too short an interval to report a rate, so CPU reads 0, yet this reading still
    // becomes the new baseline.
    EXPECT_EQ(rig.get().sample(8, testing::readerMilliseconds(30)).topCPU.at(0).cpuPercent, 0);
    rig.table->processes[3] = proc("/bin/p", 10 * kMB, kSecond + kSecond / 2);
    // Measured from the 30 ms reading: 0.5 s of CPU over 1 s is 50 %. From the 0 ms reading it
    // would have been 1.5 s over 1.03 s instead.
    EXPECT_DOUBLE_EQ(rig.get().sample(8, testing::readerMilliseconds(1030)).topCPU.at(0).cpuPercent, 50);
}

TEST(TopProcessSampler, CountersThatWentBackwardsGiveZero) {
    // A reused process identifier: the new process's counters are below the old one's.
    TopProcessRig rig;
    rig.table->processes[4] = proc("/bin/old", 10 * kMB, 50 * kSecond, 9 * kMB, 9 * kMB, 900);
    rig.get().sample(8, testing::readerMilliseconds(0));
    rig.table->processes[4] = proc("/bin/new", 10 * kMB, kSecond / 2, 1 * kMB, 10 * kMB, 10);
    // Each counter is compared on its own. CPU, reads and wake-ups fell and give 0, while writes
    // rose from 9 MB to 10 MB and give 1 MB/s.
    const auto entry = rig.get().sample(8, testing::readerMilliseconds(1000)).topCPU.at(0);
    // Name and path come from the current reading, not the stored one.
    EXPECT_EQ(entry.name, "new");
    EXPECT_EQ(entry.cpuPercent, 0);
    EXPECT_EQ(entry.diskReadBytesPerSec, 0);
    EXPECT_DOUBLE_EQ(entry.diskWriteBytesPerSec, 1 * kMB);
    // Only the write rate scores: 1 MB/s of disk traffic is worth 0.2.
    EXPECT_DOUBLE_EQ(entry.energyImpactScore, 0.2);
}

TEST(TopProcessSampler, UnreadableCountersCountAsZeroAndAreNoBaseline) {
    TopProcessRig rig;
    auto p = proc("/bin/io", 10 * kMB, 0, 500 * kMB, 500 * kMB);
    // No usage reading here, so disk rates are 0 and no disk baseline is stored.
    p.usage.reset();
    rig.table->processes[6] = p;
    rig.get().sample(8, testing::readerMilliseconds(0));
    rig.table->processes[6] = proc("/bin/io", 10 * kMB, 0, 500 * kMB, 500 * kMB);
    // Readable again: no rate yet (the missing reading is no baseline for a whole-lifetime spike).
    auto entry = rig.get().sample(8, testing::readerMilliseconds(1000)).topDisk.at(0);
    EXPECT_EQ(entry.diskReadBytesPerSec, 0);
    EXPECT_EQ(entry.diskWriteBytesPerSec, 0);
    // Measured from the 1000 ms reading: 1 MB more read over 1 s is 1 MB/s.
    rig.table->processes[6] = proc("/bin/io", 10 * kMB, 0, 501 * kMB, 500 * kMB);
    entry = rig.get().sample(8, testing::readerMilliseconds(2000)).topDisk.at(0);
    EXPECT_DOUBLE_EQ(entry.diskReadBytesPerSec, 1 * kMB);
    // Unreadable again: 0 for that call.
    p = proc("/bin/io", 10 * kMB);
    p.usage.reset();
    rig.table->processes[6] = p;
    // Its 10 MB resident size keeps it a candidate, so topDisk still holds it with no disk
    // reading.
    entry = rig.get().sample(8, testing::readerMilliseconds(3000)).topDisk.at(0);
    EXPECT_EQ(entry.diskReadBytesPerSec, 0);
}

TEST(TopProcessSampler, ResolvesNamesAndPaths) {
    TopProcessRig rig;
    rig.table->processes[1] = proc("/Applications/Tool.app/Contents/MacOS/Tool", 10 * kMB);
    // An empty path falls back to the table's process name and leaves executablePath empty.
    rig.table->processes[2] = proc("", 10 * kMB);
    rig.table->processes[2].name = "kthreadd";
    rig.table->processes[3] = proc("", 10 * kMB);  // neither path nor name: not listed
    // A byte that is not valid UTF-8 is replaced by U+FFFD (EF BF BD) in both the name and the
    // path.
    rig.table->processes[4] = proc("/usr/bin/caf\xE9", 10 * kMB);
    // The root path has no last component, so the name is the path itself.
    rig.table->processes[5] = proc("/", 10 * kMB);
    const auto result = rig.get().sample(8, testing::kReaderStart);
    ASSERT_EQ(result.topMemory.size(), 4u);
    const auto find = [&](std::int32_t pid) {
        return *std::find_if(result.topMemory.begin(), result.topMemory.end(),
                             [&](const TopProcessEntry& e) { return e.pid == pid; });
    };
    // The name is the last component of the path.
    EXPECT_EQ(find(1).name, "Tool");
    EXPECT_EQ(find(2).name, "kthreadd");
    EXPECT_EQ(find(2).executablePath, "");
    EXPECT_EQ(find(4).name, "caf\xEF\xBF\xBD");
    EXPECT_EQ(find(4).executablePath, "/usr/bin/caf\xEF\xBF\xBD");
    EXPECT_EQ(find(5).name, "/");
}

TEST(TopProcessSampler, SortsFourWaysWithTies) {
    TopProcessRig rig;
    // CPU time per pid over 1 s (ns), resident size, disk bytes written in that second.
    struct ProcessCase {
        std::int32_t pid;
        std::uint64_t cpuNs;
        std::uint64_t resident;
        std::uint64_t written;
    };
    const std::vector<ProcessCase> cases{
        {1, 120'300'000, 10 * kMB, 1000},   // 12.03 %
        {2, 120'700'000, 20 * kMB, 1050},   // 12.07 %: within 0.05 of pid 1, more memory
        {3, 500'000'000, 9 * kMB, 50'000},  // 50 %
        {4, 0, 30 * kMB, 0},                // idle, largest
        {5, 0, 30 * kMB, 0},                // same as 4: keeps listing order
    };
    // First pass with no counters: every process is 9 MB or more, so all five are memory
    // candidates and get stored readings.
    for (const auto& s : cases) rig.table->processes[s.pid] = proc("/bin/p" + std::to_string(s.pid), s.resident);
    rig.get().sample(8, testing::readerMilliseconds(0));
    for (const auto& s : cases) {
        rig.table->processes[s.pid] = proc("/bin/p" + std::to_string(s.pid), s.resident, s.cpuNs, 0, s.written);
    }
    // Energy for pids 1 and 2 is 12.0302 and 12.07021: CPU plus 0.2 per MB/s for 1,000 and 1,050
    // B/s written, 0.04 apart, so they tie and memory decides.
    const auto result = rig.get().sample(8, testing::readerMilliseconds(1000));
    // CPU: 3, then 1 and 2 tie (0.04 apart) so the larger memory (2) goes first; 4 and 5 tie fully.
    EXPECT_EQ(pidsOf(result.topCPU), (std::vector<std::int32_t>{3, 2, 1, 4, 5}));
    // Memory: 4 and 5 equal (then CPU equal: listing order), 2, 1, 3.
    EXPECT_EQ(pidsOf(result.topMemory), (std::vector<std::int32_t>{4, 5, 2, 1, 3}));
    // Disk: 3; 1 and 2 within 100 B/s, by CPU: 2 then 1; 4 and 5.
    EXPECT_EQ(pidsOf(result.topDisk), (std::vector<std::int32_t>{3, 2, 1, 4, 5}));
    // Energy: 3; 1 and 2 within 0.05, by memory: 2 then 1; 4 and 5.
    EXPECT_EQ(pidsOf(result.topEnergy), (std::vector<std::int32_t>{3, 2, 1, 4, 5}));
}

TEST(TopProcessSampler, ToleranceOrderingIsWellDefinedOnLongChains) {
    // CPU values 0.03 apart form a chain where neighbours tie and distant ones do not: no strict
    // weak ordering. The sort must still return every candidate exactly once, deterministically.
    TopProcessRig rig;
    // Resident sizes differ by pid % 7 bytes, which varies the memory tie-breaks without taking
    // any process under the 8,000,000-byte threshold.
    for (std::int32_t pid = 1; pid <= 300; ++pid) {
        rig.table->processes[pid] =
            proc("/bin/c" + std::to_string(pid), 10 * kMB + static_cast<std::uint64_t>(pid % 7));
    }
    // A limit of 1000 keeps all 300 in each list.
    rig.get().sample(1000, testing::readerMilliseconds(0));
    for (std::int32_t pid = 1; pid <= 300; ++pid) {
        // 37 and 300 share no factor, so (pid × 37) % 300 takes each value from 0 to 299 once. CPU
        // then runs from 0.3 % to 9.27 % in steps of 0.03, and each step lies inside the 0.05 tie
        // tolerance.
        const std::uint64_t cpuNs = 3'000'000 + static_cast<std::uint64_t>((pid * 37) % 300) * 300'000;
        rig.table->processes[pid] =
            proc("/bin/c" + std::to_string(pid), 10 * kMB + static_cast<std::uint64_t>(pid % 7), cpuNs);
    }
    const auto result = rig.get().sample(1000, testing::readerMilliseconds(1000));
    auto pids = pidsOf(result.topCPU);
    ASSERT_EQ(pids.size(), 300u);
    std::sort(pids.begin(), pids.end());
    for (std::int32_t i = 0; i < 300; ++i) EXPECT_EQ(pids[static_cast<std::size_t>(i)], i + 1);
    // Values more than the tolerance apart keep their order.
    for (std::size_t i = 0; i < result.topCPU.size(); ++i) {
        for (std::size_t j = i + 1; j < result.topCPU.size(); ++j) {
            // A later entry more than 1 point above an earlier one breaks the order; one failure
            // is enough to report, hence the return.
            if (result.topCPU[j].cpuPercent - result.topCPU[i].cpuPercent > 1.0) {
                ADD_FAILURE() << "entry " << j << " should precede entry " << i;
                return;
            }
        }
    }
}

TEST(TopProcessSampler, LimitsEachList) {
    TopProcessRig rig;
    for (std::int32_t pid = 1; pid <= 5; ++pid) rig.table->processes[pid] = proc("/bin/x", 10 * kMB);
    // Limit 0 empties every list even though five processes qualify.
    auto result = rig.get().sample(0, testing::readerMilliseconds(0));
    EXPECT_TRUE(result.topCPU.empty());
    EXPECT_TRUE(result.topMemory.empty());
    EXPECT_TRUE(result.topDisk.empty());
    EXPECT_TRUE(result.topEnergy.empty());
    result = rig.get().sample(3, testing::readerMilliseconds(1000));
    EXPECT_EQ(result.topCPU.size(), 3u);
    EXPECT_EQ(result.topEnergy.size(), 3u);
    // A limit above the candidate count returns only the five that exist.
    result = rig.get().sample(50, testing::readerMilliseconds(2000));
    EXPECT_EQ(result.topMemory.size(), 5u);
    // A negative limit gives empty lists, as 0 does.
    EXPECT_TRUE(rig.get().sample(-1, testing::readerMilliseconds(3000)).topCPU.empty());
}

TEST(TopProcessSampler, ListingFailuresLeaveTheBaseline) {
    TopProcessRig rig;
    rig.table->processes[8] = proc("/bin/l", 10 * kMB, 0);
    rig.get().sample(8, testing::readerMilliseconds(0));
    rig.table->listingFails = true;
    // A failed listing returns an empty result and keeps the readings stored at 0 ms.
    EXPECT_EQ(rig.get().sample(8, testing::readerMilliseconds(1000)), TopProcessSampler::SampleResult{});
    rig.table->listingFails = false;
    rig.table->processes[8] = proc("/bin/l", 10 * kMB, kSecond);
    // 1 s of CPU over the 2 s since the 0 ms reading is 50 %.
    EXPECT_DOUBLE_EQ(rig.get().sample(8, testing::readerMilliseconds(2000)).topCPU.at(0).cpuPercent,
                     50);  // measured from the first call
    rig.table->processes.clear();
    // A listing with no processes also returns an empty result.
    EXPECT_EQ(rig.get().sample(8, testing::readerMilliseconds(3000)), TopProcessSampler::SampleResult{});
}

TEST(TopProcessSampler, SkipsProcessesThatCannotBeInspected) {
    TopProcessRig rig;
    rig.table->processes[2] = proc("/bin/v", 10 * kMB, 0);
    // The listing includes identifiers 0 and -5, which are skipped before any task query.
    rig.table->order = {0, -5, 2};
    rig.get().sample(8, testing::readerMilliseconds(0));
    auto vanished = rig.table->processes[2];
    // Without task info the process counts as gone: it is not listed and its stored reading is
    // dropped.
    vanished.task.reset();
    rig.table->processes[2] = vanished;
    EXPECT_TRUE(rig.get().sample(8, testing::readerMilliseconds(1000)).topMemory.empty());
    EXPECT_EQ(rig.table->taskQueries, 2);  // identifiers 0 and -5 are never asked for
    // Back again: it was forgotten, so it has no rates this time.
    rig.table->processes[2] = proc("/bin/v", 10 * kMB, kSecond);
    // Had the 0 ms reading survived, this would be 1 s over 2 s, i.e. 50 %.
    EXPECT_EQ(rig.get().sample(8, testing::readerMilliseconds(2000)).topCPU.at(0).cpuPercent, 0);
}

TEST(TopProcessSampler, ResolvesNamesOnlyForCandidates) {
    TopProcessRig rig;
    for (std::int32_t pid = 1; pid <= 50; ++pid) rig.table->processes[pid] = proc("/bin/tiny", 1 * kMB);
    rig.table->processes[51] = proc("/bin/large", 100 * kMB);
    rig.get().sample(8, testing::readerMilliseconds(0));
    // Task info and usage are read for all 51 processes, but on this first call only the 100 MB
    // one passes the memory threshold, so only it is named.
    EXPECT_EQ(rig.table->taskQueries, 51);
    EXPECT_EQ(rig.table->usageQueries, 51);
    EXPECT_EQ(rig.table->nameQueries, 1);
}

TEST(TopProcessSampler, ReadsAFixtureTreeThroughTheLinuxBackend) {
    // Points the Linux backend at a fixture directory instead of the live system.
    auto table = std::make_shared<platform::LinuxProcessTable>(test::fixtureRoot("linux-processes"));
    TopProcessSampler sampler(table);
    const auto result = sampler.sample(8, testing::kReaderStart);
    // Resident sizes: pid 300 51,200 pages, pid 1 3,000 pages; 42 and 301 are below the threshold.
    ASSERT_EQ(pidsOf(result.topMemory), (std::vector<std::int32_t>{300, 1}));
    EXPECT_EQ(result.topMemory[0].name, "firefox");
    EXPECT_EQ(result.topMemory[0].executablePath, "/usr/lib/firefox/firefox");
    EXPECT_EQ(result.topMemory[0].threadCount, 27);
    EXPECT_EQ(result.topMemory[1].name, "systemd");
}

TEST(TopProcessSampler, FindsABusyProcessOnThisMachine) {
    // The child spins forever on a volatile counter, so the compiler cannot drop the loop; the
    // parent kills and reaps it after the second sample.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        volatile std::uint64_t spin = 0;
        for (;;) spin = spin + 1;
    }
    // The child's CPU-time clock lets the parent measure the child's processor time directly.
    clockid_t childClock{};
    EXPECT_EQ(::clock_getcpuclockid(child, &childClock), 0);
    // The sampler's figure covers the time between its two samples: the child's processor time
    // between them and the clock around them bound it from below, whatever share of a core a
    // loaded machine gives the child.
    TopProcessSampler sampler(std::make_shared<platform::LinuxProcessTable>());
    const auto outerStart = std::chrono::steady_clock::now();
    // The outer clock starts at this first sample, which only stores readings.
    sampler.sample(1000, outerStart);
    const auto innerStartTime = testing::processorTime(childClock);
    // Until the child has used 300 ms of processor time, however long that takes.
    EXPECT_TRUE(test::eventually(
        [&] { return testing::processorTime(childClock) - innerStartTime >= std::chrono::milliseconds(300); },
        std::chrono::seconds(60)));
    const auto innerEndTime = testing::processorTime(childClock);
    const auto result = sampler.sample(1000, std::chrono::steady_clock::now());
    const auto outerEnd = std::chrono::steady_clock::now();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto it = std::find_if(result.topCPU.begin(), result.topCPU.end(),
                                 [&](const TopProcessEntry& e) { return e.pid == child; });
    ASSERT_NE(it, result.topCPU.end());
    // Lower bound: the child's CPU time between the inner clock readings, less the slack for
    // tick-based process counters, as a share of the outer span. That span is at least as long as
    // the sampler's own interval.
    EXPECT_GT(it->cpuPercent,
              testing::percentOfACore(innerEndTime - innerStartTime - testing::procTickSlack(), outerEnd - outerStart));
    EXPECT_FALSE(it->name.empty());
    EXPECT_FALSE(it->executablePath.empty());
    // The top CPU entry may sit up to 0.05 below the child, the tie tolerance of the ranking.
    EXPECT_GE(result.topCPU.front().cpuPercent, it->cpuPercent - 0.05);
}

}  // namespace
}  // namespace vexo
