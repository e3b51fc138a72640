/*
 * Tests MemoryTelemetryReader, which turns virtual memory statistics and the machine's memory size
 * into a MemorySnapshot. MemoryRig pairs fake statistics with fake machine facts; readings pushed
 * to the fake are used by successive sample calls, in order, and each call is given a time. The
 * cases cover the byte breakdown and its clamps, fallbacks for missing parts, pressure levels and
 * the gauge band each level keeps, and paging rates between calls. The last two run the Linux
 * backend on a fixture tree and on the live machine.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/MachineFacts/FakeMachineFacts.hpp"
#include "Platform/VirtualMemoryStatistics/FakeVirtualMemoryStatistics.hpp"
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Readers/MemoryTelemetryReader.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::FakeMachineFacts;
using platform::FakeVirtualMemoryStatistics;
using platform::VirtualMemoryStatistics;

// A 16 KiB page, not the 4096-byte fallback, so a reading that lost its page size shows up as a
// different byte count.
constexpr std::uint64_t kPage = 16384;
// 1000 pages, so a page count reads directly as tenths of a percent: 500 pages is 50 %.
constexpr std::int64_t kTotal = 1000 * static_cast<std::int64_t>(kPage);

// Figures are page counts; level defaults to 1, the normal level.
VirtualMemoryStatistics::Reading memoryReading(std::uint64_t internal, std::uint64_t purgeable, std::uint64_t external,
                                               std::uint64_t wired, std::uint64_t compressed,
                                               std::optional<std::int32_t> level = 1, std::uint64_t pageins = 0,
                                               std::uint64_t pageouts = 0) {
    VirtualMemoryStatistics::Reading r;
    r.statistics =
        VirtualMemoryStatistics::Statistics{internal, purgeable, external, wired, compressed, pageins, pageouts};
    r.pageSize = kPage;
    // Swap of 4 MiB total and 1 MiB used, as the first test reads back.
    r.swap = VirtualMemoryStatistics::SwapUsage{4 << 20, 3 << 20, 1 << 20};
    r.pressureLevel = level;
    return r;
}

// A fresh fake and reader per rig, so no paging baseline or queued reading carries over between
// rigs.
struct MemoryRig {
    std::shared_ptr<FakeVirtualMemoryStatistics> vm = std::make_shared<FakeVirtualMemoryStatistics>();
    std::shared_ptr<FakeMachineFacts> facts = [] {
        auto f = std::make_shared<FakeMachineFacts>();
        f->memoryBytes = static_cast<std::uint64_t>(kTotal);
        return f;
    }();
    MemoryTelemetryReader reader{vm, facts};
};

TEST(MemoryTelemetryReader, BreaksPhysicalMemoryDown) {
    MemoryRig rig;
    rig.vm->pushReading(memoryReading(300, 50, 200, 100, 40));
    // App is internal − purgeable = 250; cached is purgeable + external = 250; used is app + wired
    // + compressed = 250 + 100 + 40 = 390; free is 1000 − 390 = 610.
    const auto m = rig.reader.sample(testing::kReaderStart);
    EXPECT_EQ(m.totalBytes, kTotal);
    EXPECT_EQ(m.appBytes, 250 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.wiredBytes, 100 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.compressedBytes, 40 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.cachedBytes, 250 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.usedBytes, 390 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.freeBytes, 610 * static_cast<std::int64_t>(kPage));
    EXPECT_EQ(m.swapTotalBytes, 4 << 20);
    EXPECT_EQ(m.swapUsedBytes, 1 << 20);
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::normal);

    // Purgeable above internal: no app memory. More in use than exists: used is the total.
    rig.vm->pushReading(memoryReading(50, 300, 0, 900, 200));
    // Used would be 0 + 900 + 200 = 1100 pages, above the 1000 that exist, so it is held at the
    // total.
    const auto full = rig.reader.sample(testing::readerMilliseconds(1000));
    EXPECT_EQ(full.appBytes, 0);
    EXPECT_EQ(full.usedBytes, kTotal);
    EXPECT_EQ(full.freeBytes, 0);
}

TEST(MemoryTelemetryReader, FailedStatisticsGiveTheEmptyForm) {
    MemoryRig rig;
    VirtualMemoryStatistics::Reading failed;
    failed.swap = VirtualMemoryStatistics::SwapUsage{1, 1, 1};  // not consulted when the statistics fail
    failed.pressureLevel = 4;
    rig.vm->pushReading(failed);
    // Only the total from the machine facts survives; every other field keeps its empty value.
    MemorySnapshot expected;
    expected.totalBytes = kTotal;
    EXPECT_EQ(rig.reader.sample(testing::kReaderStart), expected);
}

TEST(MemoryTelemetryReader, MissingSwapAndPageSizeFallBack) {
    MemoryRig rig;
    auto r = memoryReading(10, 0, 0, 0, 0);
    r.swap.reset();
    r.pageSize.reset();
    rig.vm->pushReading(r);
    const auto m = rig.reader.sample(testing::kReaderStart);
    // 10 pages at the 4096-byte fallback.
    EXPECT_EQ(m.appBytes, 10 * 4096);
    EXPECT_EQ(m.swapTotalBytes, 0);
    EXPECT_EQ(m.swapUsedBytes, 0);
}

TEST(MemoryTelemetryReader, MapsPressureValuesToLevels) {
    struct Case {
        std::optional<std::int32_t> raw;
        MemoryPressureLevel level;
    };
    const std::vector<Case> cases{
        {1, MemoryPressureLevel::normal},   {0, MemoryPressureLevel::normal},
        {-3, MemoryPressureLevel::normal},  {std::nullopt, MemoryPressureLevel::normal},
        {2, MemoryPressureLevel::warning},  {3, MemoryPressureLevel::warning},
        {4, MemoryPressureLevel::critical}, {5, MemoryPressureLevel::critical},
    };
    for (const auto& c : cases) {
        // A new rig per case, so its single queued reading is the one sampled.
        MemoryRig rig;
        rig.vm->pushReading(memoryReading(100, 0, 0, 0, 0, c.raw));
        EXPECT_EQ(rig.reader.sample(testing::kReaderStart).pressureLevel, c.level) << c.raw.value_or(-99);
    }
}

TEST(MemoryTelemetryReader, KeepsThePressureGaugeInItsLevelsBand) {
    struct Case {
        std::int32_t level;
        std::uint64_t appPages;
        std::uint64_t wiredPages;
        double gauge;
    };
    const std::vector<Case> cases{
        {1, 100, 400, 40.0},  // used 50 %, wired 40 %: 36 against 40
        {1, 100, 300, 30.0},  // used 40 %, wired 30 %: 28.8 against 30
        {1, 500, 0, 36.0},    // used 50 %, nothing wired: 36
        {1, 1000, 0, 69.0},   // used 100 %: 72 capped at 69
        {1, 0, 900, 69.0},    // wired 90 %: capped at 69
        {2, 500, 0, 70.0},   {2, 950, 0, 88.0}, {2, 800, 0, 80.0},
        {4, 500, 0, 89.0},   {4, 950, 0, 95.0}, {4, 1000, 0, 100.0},
    };
    // Normal level: the larger of 0.72 × used % and (wired + compressed) %, capped at 69; warning:
    // used % held within 70–88; critical: used % held within 89–100.
    for (const auto& c : cases) {
        MemoryRig rig;
        rig.vm->pushReading(memoryReading(c.appPages, 0, 0, c.wiredPages, 0, c.level));
        EXPECT_NEAR(rig.reader.sample(testing::kReaderStart).pressurePercent, c.gauge, 1e-9)
            << "level " << c.level << " app " << c.appPages << " wired " << c.wiredPages;
    }
    // The example of a normal level at 50 % used with 40 % wired and compressed: 36 against 40.
    MemoryRig rig;
    rig.vm->pushReading(memoryReading(100, 0, 0, 250, 150, 1));
    // 500 of 1000 pages used gives 36; wired 250 plus compressed 150 is 40 % and wins.
    EXPECT_NEAR(rig.reader.sample(testing::kReaderStart).pressurePercent, 40.0, 1e-9);
}

TEST(MemoryTelemetryReader, MeasuresPagingBetweenCalls) {
    MemoryRig rig;
    rig.vm->pushReading(memoryReading(1, 0, 0, 0, 0, 1, 1000, 2000));
    rig.vm->pushReading(memoryReading(1, 0, 0, 0, 0, 1, 1500, 2100));  // +500 in 2 s
    rig.vm->pushReading(memoryReading(1, 0, 0, 0, 0, 1, 1600, 2100));  // 30 ms later: no rate, new baseline
    rig.vm->pushReading(memoryReading(1, 0, 0, 0, 0, 1, 1700, 2000));  // 1 s after that; page-outs went down
    rig.vm->pushReading(memoryReading(1, 0, 0, 0, 0, 1, 1800, 2000));  // clock went back
    // The first sample has no earlier reading, so both rates are 0.
    auto m = rig.reader.sample(testing::readerMilliseconds(0));
    EXPECT_EQ(m.pageInsPerSec, 0);
    EXPECT_EQ(m.pageOutsPerSec, 0);
    m = rig.reader.sample(testing::readerMilliseconds(2000));
    // (1500 − 1000) / 2 s = 250 and (2100 − 2000) / 2 s = 50.
    EXPECT_DOUBLE_EQ(m.pageInsPerSec, 250);
    EXPECT_DOUBLE_EQ(m.pageOutsPerSec, 50);
    m = rig.reader.sample(testing::readerMilliseconds(2030));
    EXPECT_EQ(m.pageInsPerSec, 0);
    m = rig.reader.sample(testing::readerMilliseconds(3030));
    // From the 2030 ms baseline, 1700 − 1600 over 1 s is 100; page-outs falling from 2100 to 2000
    // give 0, not a negative rate.
    EXPECT_DOUBLE_EQ(m.pageInsPerSec, 100);
    EXPECT_EQ(m.pageOutsPerSec, 0);
    m = rig.reader.sample(testing::readerMilliseconds(1000));
    // A time earlier than the last sample gives no rate.
    EXPECT_EQ(m.pageInsPerSec, 0);
}

TEST(MemoryTelemetryReader, ReadsALaptopTreeThroughTheLinuxBackend) {
    // The real backend reads the fixture tree in place of the system's files.
    auto vm = std::make_shared<platform::LinuxVirtualMemoryStatistics>(test::fixtureRoot("linux-hybrid-laptop"));
    auto facts = std::make_shared<FakeMachineFacts>();
    facts->memoryBytes = 16'000'000ULL * 1024;
    MemoryTelemetryReader reader(vm, facts);
    const auto m = reader.sample(testing::kReaderStart);
    constexpr std::int64_t KiB = 1024;
    EXPECT_EQ(m.appBytes, 5'000'000 * KiB);
    EXPECT_EQ(m.cachedBytes, 5'000'000 * KiB);
    EXPECT_EQ(m.wiredBytes, 380'000 * KiB);
    EXPECT_EQ(m.compressedBytes, 12'000 * KiB + 12'582'912);
    EXPECT_EQ(m.usedBytes, m.appBytes + m.wiredBytes + m.compressedBytes);
    EXPECT_EQ(m.freeBytes, m.totalBytes - m.usedBytes);
    EXPECT_EQ(m.swapTotalBytes, 8'000'000 * KiB);
    EXPECT_EQ(m.swapUsedBytes, 2'000'000 * KiB);
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::warning);  // "some" stalls at 12.5 %
    // Used is about 5.39 million KiB of 16 million, near a third, so the gauge sits at the warning
    // band's floor of 70.
    EXPECT_EQ(m.pressurePercent, 70);
}

TEST(MemoryTelemetryReader, ReadsThisMachine) {
    // On the live machine only relations that hold for any reading are checked.
    const auto machine = LinuxMachine::facilities();
    MemoryTelemetryReader reader(machine.virtualMemory, machine.machineFacts);
    const auto m = reader.sample(std::chrono::steady_clock::now());
    EXPECT_GT(m.totalBytes, 0);
    EXPECT_GT(m.usedBytes, 0);
    EXPECT_LE(m.usedBytes, m.totalBytes);
    EXPECT_EQ(m.freeBytes, m.totalBytes - m.usedBytes);
    EXPECT_GE(m.pressurePercent, 0);
    EXPECT_LE(m.pressurePercent, 100);
}

}  // namespace
}  // namespace vexo
