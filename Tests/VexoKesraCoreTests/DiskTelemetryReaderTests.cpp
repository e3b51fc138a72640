/*
 * Tests the disk telemetry path: `NVMeSmartReader` decodes an NVMe SMART log page and caches the
 * result. `DiskTelemetryReader` adds block-device counters and the mounted-volume list to that
 * SMART snapshot. Fakes count their calls, so the tests can check when each cache rereads. The
 * last two tests run the Linux implementations against a fixture tree under `VEXO_FIXTURES_DIR`,
 * comparing totals and volume figures with what `df -B1` would print.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "Platform/BlockStorageDrivers/FakeBlockStorageDrivers.hpp"
#include "Platform/BlockStorageDrivers/LinuxBlockStorageDrivers.hpp"
#include "Platform/MountedVolumes/FakeMountedVolumes.hpp"
#include "Platform/MountedVolumes/LinuxMountedVolumes.hpp"
#include "Platform/NVMeSmartDevices/FakeNVMeSmartDevices.hpp"
#include "Platform/NVMeSmartDevices/LinuxNVMeSmartDevices.hpp"
#include "VexoKesraCore/Readers/DiskTelemetryReader.hpp"
#include "VexoKesraCore/Readers/NVMeSmartReader.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::BlockStorageStatistics;
using platform::FakeBlockStorageDrivers;
using platform::FakeMountedVolumes;
using platform::FakeNVMeSmartDevices;
using platform::MountedVolume;
using platform::NVMeSmartDevices;

// Writes the low `bytes` bytes of `value` at `offset`, least significant first. The caller must
// keep offset + bytes inside the page.
void putLE(NVMeSmartDevices::LogPage& page, std::size_t offset, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) page[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A page with every field the parser reads set to a known value; all other bytes stay zero.
NVMeSmartDevices::LogPage healthyPage() {
    NVMeSmartDevices::LogPage page{};
    page[0] = 0x04;
    putLE(page, 1, 318, 2);  // kelvins
    page[3] = 100;           // spare
    page[4] = 10;            // threshold
    page[5] = 3;             // used
    putLE(page, 32, 2'000'000, 8);
    putLE(page, 48, 4'000'000, 8);
    putLE(page, 112, 1234, 8);
    putLE(page, 128, 5678, 8);
    putLE(page, 144, 9, 8);
    putLE(page, 160, 2, 8);
    return page;
}

TEST(NVMeSmartReader, ParsesTheLogPage) {
    auto page = healthyPage();
    // A high word in a 128-bit counter is ignored: only the low 64 bits count.
    putLE(page, 120, 0xFFFF, 8);
    // Temperature is 318 − 273 = 45 °C, and health is 100 − 3 used = 97. The byte totals count
    // data units of 512,000 bytes each: 2,000,000 units gives 1.024e12 bytes read, and 4,000,000
    // gives 2.048e12 written.
    const auto s = NVMeSmartReader::parseLogPage(page, "Disk X");
    EXPECT_TRUE(s.isAvailable);
    EXPECT_EQ(s.modelName, "Disk X");
    EXPECT_EQ(s.criticalWarning, 0x04);
    EXPECT_EQ(s.temperatureCelsius, 45);
    EXPECT_EQ(s.availableSparePercent, 100);
    EXPECT_EQ(s.availableSpareThreshold, 10);
    EXPECT_EQ(s.percentageUsed, 3);
    EXPECT_EQ(s.healthPercent(), 97);
    EXPECT_DOUBLE_EQ(s.totalBytesRead, 1.024e12);
    EXPECT_DOUBLE_EQ(s.totalBytesWritten, 2.048e12);
    EXPECT_EQ(s.powerCycles, 1234u);
    EXPECT_EQ(s.powerOnHours, 5678u);
    EXPECT_EQ(s.unsafeShutdowns, 9u);
    EXPECT_EQ(s.mediaErrors, 2u);
}

// Percent fields are capped at 100: for example 255 spare and 101 used both give 100, and a
// threshold of 200 gives 100. On temperature, 200 K and 0 K both give 0 °C, while 201 K converts
// to 201 − 273 = −72.
TEST(NVMeSmartReader, CapsAndTemperatureEdges) {
    struct Case {
        unsigned kelvins, spare, threshold, used;
        std::int64_t celsius, sparePct, thresholdPct, usedPct;
    };
    for (const auto& c : std::vector<Case>{{318, 100, 10, 255, 45, 100, 10, 100},
                                           {200, 255, 200, 100, 0, 100, 100, 100},
                                           {201, 50, 5, 0, -72, 50, 5, 0},
                                           {0, 0, 0, 101, 0, 0, 0, 100}}) {
        NVMeSmartDevices::LogPage page{};
        putLE(page, 1, c.kelvins, 2);
        page[3] = static_cast<std::uint8_t>(c.spare);
        page[4] = static_cast<std::uint8_t>(c.threshold);
        page[5] = static_cast<std::uint8_t>(c.used);
        const auto s = NVMeSmartReader::parseLogPage(page, "m");
        EXPECT_EQ(s.temperatureCelsius, c.celsius) << c.kelvins;
        EXPECT_EQ(s.availableSparePercent, c.sparePct);
        EXPECT_EQ(s.availableSpareThreshold, c.thresholdPct);
        EXPECT_EQ(s.percentageUsed, c.usedPct);
    }
}

// Empty or missing properties give the default name. The first property, trimmed, wins over the
// second. If the first is missing or empty, the trimmed second is used. A first property of only
// spaces yields an empty name rather than falling back.
TEST(NVMeSmartReader, ModelNames) {
    using Props = platform::NVMeService::Properties;
    auto name = [](std::optional<Props> p) { return NVMeSmartReader::modelName(platform::NVMeService{p}); };
    EXPECT_EQ(name(std::nullopt), "Apple NVMe SSD");
    EXPECT_EQ(name(Props{}), "Apple NVMe SSD");
    EXPECT_EQ(name(Props{" Fast SSD \n", "ignored"}), "Fast SSD");
    EXPECT_EQ(name(Props{std::nullopt, " Model 9 "}), "Model 9");
    EXPECT_EQ(name(Props{"", " Model 9 "}), "Model 9");
    EXPECT_EQ(name(Props{"   ", "ignored"}), "");
}

// The first drive fails with error 13, so the reader moves on to the second one. That is two reads
// per refresh.
TEST(NVMeSmartReader, CachesFor15SecondsAndFallsThroughRefusingDrives) {
    auto devices = std::make_shared<FakeNVMeSmartDevices>();
    devices->drives = std::vector<FakeNVMeSmartDevices::Drive>{
        {platform::NVMeService{platform::NVMeService::Properties{std::nullopt, "First"}}, 13, {}},
        {platform::NVMeService{platform::NVMeService::Properties{std::nullopt, "Second"}}, 0, healthyPage()},
    };
    NVMeSmartReader reader(devices);
    const auto first = reader.sample(testing::kReaderStart);
    EXPECT_TRUE(first.isAvailable);
    EXPECT_EQ(first.modelName, "Second");
    EXPECT_EQ(devices->reads, 2);

    EXPECT_EQ(reader.sample(testing::readerSeconds(10)), first);
    EXPECT_EQ(devices->reads, 2);
    // A forced sample rereads at once and restarts the 15-second window from 10 s. That is why
    // 24.9 s is still cached and 25 s is not.
    reader.sample(testing::readerSeconds(10), true);
    EXPECT_EQ(devices->reads, 4);
    reader.sample(testing::readerSeconds(24.9));
    EXPECT_EQ(devices->reads, 4);
    reader.sample(testing::readerSeconds(25));
    EXPECT_EQ(devices->reads, 6);
}

TEST(NVMeSmartReader, NoAnsweringDriveGivesTheUnavailableFormAndRetriesLater) {
    auto devices = std::make_shared<FakeNVMeSmartDevices>();
    devices->drives = std::nullopt;
    NVMeSmartReader reader(devices);
    EXPECT_EQ(reader.sample(testing::kReaderStart), NVMeSmartSnapshot::unavailable());
    devices->drives = std::vector<FakeNVMeSmartDevices::Drive>{{platform::NVMeService{}, 0, healthyPage()}};
    // The unavailable result is cached too: the drive that now answers is only seen at 15 s.
    EXPECT_FALSE(reader.sample(testing::readerSeconds(5)).isAvailable);
    EXPECT_TRUE(reader.sample(testing::readerSeconds(15)).isAvailable);
}

struct DiskFixture {
    std::shared_ptr<FakeBlockStorageDrivers> drivers = std::make_shared<FakeBlockStorageDrivers>();
    std::shared_ptr<FakeMountedVolumes> volumes = std::make_shared<FakeMountedVolumes>();
    std::shared_ptr<FakeNVMeSmartDevices> nvme = std::make_shared<FakeNVMeSmartDevices>();
    DiskTelemetryReader reader{drivers, volumes, nvme};

    // Splits the byte-read total over two drivers so that they sum back to `bytesRead`, even for
    // odd values. Write bytes and read ops go only to the first driver and write ops only to the
    // second, and a third driver reports nothing.
    void counters(std::uint64_t bytesRead, std::uint64_t bytesWrite, std::uint64_t opsRead, std::uint64_t opsWrite) {
        drivers->next = std::vector<std::optional<BlockStorageStatistics>>{
            BlockStorageStatistics{bytesRead / 2, bytesWrite, opsRead, std::nullopt},
            BlockStorageStatistics{bytesRead - bytesRead / 2, 0, 0, opsWrite},
            std::nullopt,  // a driver whose statistics could not be read
        };
    }
};

TEST(DiskTelemetryReader, RatesFollowTheCounters) {
    DiskFixture f;
    f.counters(1'000'000, 500'000, 100, 50);
    auto first = f.reader.sample(testing::kReaderStart);
    EXPECT_EQ(first.readBytesPerSec, 0);
    EXPECT_EQ(first.writeIOPS, 0);
    EXPECT_EQ(first.totalReadBytes, 1'000'000u);
    EXPECT_EQ(first.totalWrittenBytes, 500'000u);
    EXPECT_EQ(first.smart, NVMeSmartSnapshot::unavailable());

    // Over 1 s the deltas give 10,485,760 B/s read, 600,000 − 500,000 = 100,000 B/s written, 300 −
    // 100 = 200 read IOPS and 0 write IOPS.
    f.counters(1'000'000 + 10'485'760, 600'000, 300, 50);
    auto second = f.reader.sample(testing::readerSeconds(1));
    EXPECT_DOUBLE_EQ(second.readBytesPerSec, 10'485'760);
    EXPECT_DOUBLE_EQ(second.writeBytesPerSec, 100'000);
    EXPECT_DOUBLE_EQ(second.readIOPS, 200);
    EXPECT_DOUBLE_EQ(second.writeIOPS, 0);

    // 0.05 s later: no rates, but the counters become the new baseline.
    f.counters(2'000'000'000, 600'000, 300, 50);
    auto third = f.reader.sample(testing::readerSeconds(1.05));
    EXPECT_EQ(third.readBytesPerSec, 0);
    f.counters(2'000'000'000 + 2'000, 600'000, 300, 50);
    auto fourth = f.reader.sample(testing::readerSeconds(2.05));
    // The 2,000-byte delta over the 1 s since the 0.05-second baseline gives 2,000 B/s.
    EXPECT_NEAR(fourth.readBytesPerSec, 2'000, 1e-3);

    // A drive detached: the read counter falls, that rate alone is 0.
    f.counters(1'000, 700'000, 300, 50);
    auto fifth = f.reader.sample(testing::readerSeconds(3.05));
    EXPECT_EQ(fifth.readBytesPerSec, 0);
    EXPECT_NEAR(fifth.writeBytesPerSec, 100'000, 1e-3);

    // A failed query gives zero totals.
    f.drivers->next = std::nullopt;
    auto sixth = f.reader.sample(testing::readerSeconds(4.05));
    EXPECT_EQ(sixth.totalReadBytes, 0u);
    EXPECT_EQ(sixth.writeBytesPerSec, 0);
}

// Of seven volumes, three are expected. "/mnt/nas", "/empty" (size 0), "/unsized" (no size) and
// "/broken" are each left out. The expected order is "/", "/data", "/media/usb".
TEST(DiskTelemetryReader, VolumeRulesAndOrder) {
    DiskFixture f;
    const std::int64_t tb2 = 2'000'000'000'000;
    f.volumes->volumes = {
        MountedVolume{"/data", true, "Data", tb2, 1, 500, true, true},
        MountedVolume{"/", true, std::nullopt, 500'000'000'000, std::nullopt, 125'000'000'000, std::nullopt,
                      std::nullopt},
        MountedVolume{"/media/usb", true, "USB", tb2, 0, 7, false, true},
        MountedVolume{"/mnt/nas", true, "NAS", tb2, std::nullopt, 1, true, false},
        MountedVolume{"/empty", true, "Empty", 0, std::nullopt, 0, true, true},
        MountedVolume{"/unsized", true, "Unsized", std::nullopt, std::nullopt, 0, true, true},
        MountedVolume{"/broken", false, "Broken", tb2, std::nullopt, 0, true, true},
    };
    const auto volumes = f.reader.sample(testing::kReaderStart).volumes;
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].mountPath, "/");
    EXPECT_EQ(volumes[0].id, "/");
    EXPECT_EQ(volumes[0].name, "Macintosh HD");  // no name and an empty last component
    EXPECT_TRUE(volumes[0].isInternal);          // not reported: internal
    EXPECT_EQ(volumes[0].availableBytes, 125'000'000'000);
    EXPECT_EQ(volumes[1].mountPath, "/data");
    EXPECT_EQ(volumes[1].availableBytes, 1);  // an important-usage figure of at least 1 wins
    EXPECT_EQ(volumes[2].mountPath, "/media/usb");
    EXPECT_EQ(volumes[2].availableBytes, 7);  // important-usage figure 0 falls back
    EXPECT_FALSE(volumes[2].isInternal);
}

TEST(DiskTelemetryReader, VolumeCacheServesFoundVolumesFor8Seconds) {
    DiskFixture f;
    f.reader.sample(testing::kReaderStart);  // finds nothing
    EXPECT_EQ(f.volumes->calls, 1);
    f.volumes->volumes = {MountedVolume{"/srv/x", true, std::nullopt, 10, 5, 5, true, true}};
    // The empty first scan was not cached, so the scan at 1 s reaches the fake again. The unnamed
    // "/srv/x" takes its last path component as its name.
    auto found = f.reader.sample(testing::readerSeconds(1));  // an empty result is never served
    EXPECT_EQ(f.volumes->calls, 2);
    ASSERT_EQ(found.volumes.size(), 1u);
    EXPECT_EQ(found.volumes[0].name, "x");
    f.volumes->volumes.clear();
    // Found volumes are served until 8 s after the scan that found them: 7.9 s later the cache
    // holds, and at 9 s (8 s later) a new scan runs.
    EXPECT_EQ(f.reader.sample(testing::readerSeconds(8.9)).volumes.size(), 1u);
    EXPECT_EQ(f.volumes->calls, 2);
    EXPECT_TRUE(f.reader.sample(testing::readerSeconds(9)).volumes.empty());
    EXPECT_EQ(f.volumes->calls, 3);
}

TEST(DiskTelemetryReader, FixtureTreeCountsEachDiskOnce) {
    const std::string root = std::string(VEXO_FIXTURES_DIR) + "/disk-laptop";
    DiskTelemetryReader reader(std::make_shared<platform::LinuxBlockStorageDrivers>(platform::SysRoot(root)),
                               std::make_shared<FakeMountedVolumes>(),
                               std::make_shared<platform::LinuxNVMeSmartDevices>(platform::SysRoot(root)));
    const auto disk = reader.sample(testing::kReaderStart);
    // Totals are fixture sector counts times 512 bytes, with each of the two counts added once.
    EXPECT_EQ(disk.totalReadBytes, (200000u + 1000u) * 512u);
    EXPECT_EQ(disk.totalWrittenBytes, (400000u + 80u) * 512u);
    EXPECT_FALSE(disk.smart.isAvailable);
}

TEST(DiskTelemetryReader, VolumeFiguresAgreeWithDf) {
    // statvfs figures of the laptop's "/" and what `df -B1` prints for them: Size = blocks,
    // Used = blocks - free, Avail = available, Use% = Used / (Used + Avail) rounded up.
    struct Case {
        const char* what;
        std::uint64_t fragment, blocks, free, available;
        std::int64_t size, used, avail;
        int dfPercent;
    };
    // Worked case two: used is (1,000,000 − 928,000) × 4096 = 294,912,000 bytes, and available is
    // 310,000 × 4096 = 1,269,760,000. That gives 72,000 / (72,000 + 310,000) = 18.8 %, which
    // rounds up to 19. Counting the 618,000-block reserve as used would give 69 %.
    const Case cases[] = {
        {"ext4 with a large reserve (82 % if the reserve counted as used)", 4096, 66'053'021, 52'608'534, 11'639'810,
         270'553'174'016, 55'068'618'752, 47'676'661'760, 54},
        {"reserve of 618,000 blocks: 19 %, not 69 %", 4096, 1'000'000, 928'000, 310'000, 4'096'000'000, 294'912'000,
         1'269'760'000, 19},
        {"ext4 with the usual 5 % reserve", 4096, 2'621'440, 1'310'720, 1'179'648, 10'737'418'240, 5'368'709'120,
         4'831'838'208, 53},
        {"no reserve (xfs, btrfs)", 1024, 1000, 250, 250, 1'024'000, 768'000, 256'000, 75},
        {"full for users, the reserve left", 4096, 1000, 50, 0, 4'096'000, 3'891'200, 0, 100},
        {"empty", 4096, 1000, 1000, 950, 4'096'000, 0, 3'891'200, 0},
    };
    const std::string root = std::string(VEXO_FIXTURES_DIR) + "/disk-laptop";
    for (const Case& c : cases) {
        // The capacity figures are computed once per case. A stub then returns them only for "/",
        // so the reader sees a single sized volume.
        const auto figures = platform::LinuxMountedVolumes::capacity(c.fragment, c.blocks, c.free, c.available);
        DiskTelemetryReader reader(
            std::make_shared<FakeBlockStorageDrivers>(),
            std::make_shared<platform::LinuxMountedVolumes>(
                platform::SysRoot(root),
                [&](const std::string& path) -> std::optional<platform::LinuxMountedVolumes::Capacity> {
                    if (path != "/") return std::nullopt;
                    return figures;
                }),
            std::make_shared<FakeNVMeSmartDevices>());
        const auto volumes = reader.sample(testing::kReaderStart).volumes;
        ASSERT_FALSE(volumes.empty()) << c.what;
        const VolumeUsageEntry& v = volumes.front();
        ASSERT_EQ(v.mountPath, "/") << c.what;
        EXPECT_EQ(v.totalBytes, c.size) << c.what;
        EXPECT_EQ(v.usedBytes(), c.used) << c.what;
        EXPECT_EQ(v.availableBytes, c.avail) << c.what;
        // `df` rounds its percentage up, so the reader's percentage is compared after `ceil`.
        EXPECT_EQ(std::ceil(v.usedPercent()), c.dfPercent) << c.what << ": " << v.usedPercent();
    }
}

}  // namespace
}  // namespace vexo
