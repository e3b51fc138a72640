/*
 * Checks how LinuxVirtualMemoryStatistics turns meminfo, vmstat, zram and pressure-stall text into
 * page counts, swap figures and a pressure level. read() returns each part as an optional, and a
 * missing meminfo leaves them all absent. The static helpers pressureLevelFromPSI and swapAreas
 * are tested on literal text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

TEST(LinuxVirtualMemoryStatistics, MapsMeminfoVmstatZramAndPressure) {
    LinuxVirtualMemoryStatistics vm(test::fixtureRoot("linux-hybrid-laptop"));
    const auto reading = vm.read();
    ASSERT_TRUE(reading.statistics);
    ASSERT_TRUE(reading.pageSize);
    const std::uint64_t page = *reading.pageSize;
    EXPECT_EQ(page, static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
    // Meminfo figures are in KiB; this turns them into whole pages by integer division.
    const auto pages = [&](std::uint64_t kib) { return kib * 1024 / page; };
    const auto& s = *reading.statistics;
    // The two KiB figures are added before the single conversion, so rounding happens once.
    EXPECT_EQ(s.internalPageCount, pages(4'000'000 + 1'000'000));
    EXPECT_EQ(s.purgeableCount, 0u);
    EXPECT_EQ(s.externalPageCount, pages(3'000'000 + 2'000'000));
    // Unevictable + SUnreclaim + KernelStack + PageTables + SecPageTables + Percpu + VmallocUsed + Hugetlb
    EXPECT_EQ(s.wireCount, pages(40'000 + 200'000 + 20'000 + 60'000 + 0 + 12'000 + 48'000 + 0));
    // Zswap pool + zram memory in use.
    EXPECT_EQ(s.compressorPageCount, (12'000ULL * 1024 + 12'582'912ULL) / page);
    // Pagein and pageout counts pass through unconverted.
    EXPECT_EQ(s.pageins, 1500u);
    EXPECT_EQ(s.pageouts, 2500u);
    ASSERT_TRUE(reading.swap);
    EXPECT_EQ(reading.swap->totalBytes, 8'000'000ULL * 1024);
    EXPECT_EQ(reading.swap->usedBytes, 2'000'000ULL * 1024);
    // Available is total less used: 8,000,000 − 2,000,000 = 6,000,000 KiB.
    EXPECT_EQ(reading.swap->availableBytes, 6'000'000ULL * 1024);
    EXPECT_EQ(reading.pressureLevel, VirtualMemoryStatistics::kPressureWarning);
}

TEST(LinuxVirtualMemoryStatistics, MapsPressureStallsToLevels) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> level;
    };
    // Levels seen here: 1 below 10 on the "some" avg10 (9.99 stays at 1), 2 at 10.00, and 4 at
    // some 40 with full 10. A missing "full" line is accepted, while unparsable or empty text
    // gives no level.
    const std::vector<Case> cases{
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 1},
        {"some avg10=9.99 avg60=0 avg300=0 total=0\nfull avg10=9.99 avg60=0 avg300=0 total=0\n", 1},
        {"some avg10=10.00 avg60=0 avg300=0 total=0\nfull avg10=0.50 avg60=0 avg300=0 total=0\n", 2},
        {"some avg10=40.00 avg60=0 avg300=0 total=0\nfull avg10=10.00 avg60=0 avg300=0 total=0\n", 4},
        {"some avg10=3.00 avg60=0 avg300=0 total=0\n", 1},
        {"garbage\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxVirtualMemoryStatistics::pressureLevelFromPSI(c.text), c.level) << c.text;
}

TEST(LinuxVirtualMemoryStatistics, MissingMeminfoFailsEverything) {
    // This tree has no meminfo, so statistics, swap and pressure all fail.
    LinuxVirtualMemoryStatistics vm(test::fixtureRoot("linux-asahi"));
    const auto reading = vm.read();
    EXPECT_FALSE(reading.statistics);
    EXPECT_FALSE(reading.swap);
    EXPECT_FALSE(reading.pressureLevel);
}

TEST(LinuxVirtualMemoryStatistics, ListsSwapAreasWithEscapedBlanks) {
    // The header line is skipped, only the first column is kept, and \040 is decoded as a space.
    EXPECT_EQ(LinuxVirtualMemoryStatistics::swapAreas("Filename\tType\tSize\tUsed\tPriority\n"
                                                      "/dev/dm-1                               partition\t8 0 -2\n"
                                                      "/swap\\040file file\t8 0 -3\n"),
              (std::vector<std::string>{"/dev/dm-1", "/swap file"}));
    // A header with no areas gives an empty list.
    EXPECT_TRUE(LinuxVirtualMemoryStatistics::swapAreas("Filename\tType\tSize\tUsed\tPriority\n").empty());
}

TEST(LinuxVirtualMemoryStatistics, ReadsThisMachine) {
    LinuxVirtualMemoryStatistics vm;
    const auto reading = vm.read();
    ASSERT_TRUE(reading.statistics);
    EXPECT_GT(reading.statistics->internalPageCount + reading.statistics->wireCount, 0u);
    EXPECT_TRUE(reading.swap);
}

}  // namespace
}  // namespace vexo::platform
