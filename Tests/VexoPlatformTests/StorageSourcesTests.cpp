/*
 * Tests the Linux block-device counters, the mounted-volume list and the NVMe SMART source against
 * the disk-laptop fixture tree, plus one check on the real machine. Volume capacities come from an
 * injected lookup function, so filtering and labelling can be checked without calling statvfs on
 * fixture paths.
 */
#include <gtest/gtest.h>

#include <map>

#include "Platform/BlockStorageDrivers/BlockStorageDrivers.hpp"
#include "Platform/BlockStorageDrivers/LinuxBlockStorageDrivers.hpp"
#include "Platform/MountedVolumes/LinuxMountedVolumes.hpp"
#include "Platform/MountedVolumes/MountedVolumes.hpp"
#include "Platform/NVMeSmartDevices/LinuxNVMeSmartDevices.hpp"
#include "Platform/NVMeSmartDevices/NVMeSmartDevices.hpp"

namespace vexo::platform {
namespace {

const std::string laptop = std::string(VEXO_FIXTURES_DIR) + "/disk-laptop";

TEST(LinuxBlockStorageDrivers, CountsPhysicalWholeDisksOnly) {
    LinuxBlockStorageDrivers drivers{SysRoot(laptop)};
    auto list = drivers.drivers();
    ASSERT_TRUE(list.has_value());
    // nvme0n1 and the USB disk sda; partitions, loop, zram and dm are left out.
    ASSERT_EQ(list->size(), 2u);
    // Totals over both disks. Sector counts turn into bytes at 512 each, so 200000 + 1000 read
    // sectors give 102,912,000 bytes.
    std::uint64_t bytesRead = 0, bytesWritten = 0, opsRead = 0, opsWrite = 0;
    for (const auto& d : *list) {
        // Each listed drive is optional, and all four counters are unwrapped, so any drive whose
        // counters failed to read fails the test.
        ASSERT_TRUE(d.has_value());
        bytesRead += d->bytesRead.value();
        bytesWritten += d->bytesWrite.value();
        opsRead += d->operationsRead.value();
        opsWrite += d->operationsWrite.value();
    }
    EXPECT_EQ(bytesRead, (200000u + 1000u) * 512u);
    EXPECT_EQ(bytesWritten, (400000u + 80u) * 512u);
    EXPECT_EQ(opsRead, 1050u);
    EXPECT_EQ(opsWrite, 2005u);
}

TEST(LinuxBlockStorageDrivers, MissingDiskstatsIsAFailedQuery) {
    // Rooted at the fixture's sys folder, the counters file is out of reach, and drivers() reports
    // failure as nullopt rather than as an empty list.
    LinuxBlockStorageDrivers drivers{SysRoot(laptop + "/sys")};
    EXPECT_FALSE(drivers.drivers().has_value());
}

TEST(LinuxMountedVolumes, ListsBlockAndNetworkVolumesOnceEach) {
    std::map<std::string, LinuxMountedVolumes::Capacity> sizes{
        {"/", {500'000'000'000, 125'000'000'000, 25'000'000'000}},
        {"/boot/efi", {500'000'000, 400'000'000}},
        {"/mnt/nas", {4'000'000'000'000, 1'000'000'000'000}},
        {"/media/user/USB STICK", {64'000'000'000, 60'000'000'000}},
        {"/mnt/again", {500'000'000'000, 125'000'000'000}},
    };
    // The lambda takes the place of statvfs: any path missing from sizes, such as /data, yields
    // nullopt and so an unreadable volume.
    LinuxMountedVolumes volumes{SysRoot(laptop),
                                [&](const std::string& path) -> std::optional<LinuxMountedVolumes::Capacity> {
                                    auto it = sizes.find(path);
                                    if (it == sizes.end()) return std::nullopt;
                                    return it->second;
                                }};
    const auto list = volumes.mountedVolumes();
    std::vector<std::string> paths;
    for (const auto& v : list) paths.push_back(v.path);
    // Pseudo file systems, the squashfs image, the bind mount of a folder and the second
    // mount of "/" are hidden.
    EXPECT_EQ(paths, (std::vector<std::string>{"/", "/boot/efi", "/mnt/nas", "/media/user/USB STICK", "/data"}));
    // Capacity fields run total, available, reserved; only / supplies the third, and
    // availableCapacityForImportantUsage stays unset.
    ASSERT_EQ(list.size(), 5u);

    EXPECT_EQ(list[0].isLocal, true);
    EXPECT_EQ(list[0].isInternal, true);
    EXPECT_EQ(list[0].totalCapacity, 500'000'000'000);
    EXPECT_EQ(list[0].availableCapacity, 125'000'000'000);
    EXPECT_EQ(list[0].availableCapacityForImportantUsage, std::nullopt);
    EXPECT_EQ(list[0].reservedCapacity, 25'000'000'000);

    EXPECT_EQ(list[2].isLocal, false);  // nfs4
    // A network volume is not local, and whether it is internal is left unknown.
    EXPECT_EQ(list[2].isInternal, std::nullopt);

    EXPECT_EQ(list[3].name, "USB STICK");
    EXPECT_EQ(list[3].isInternal, false);

    EXPECT_FALSE(list[4].readable);  // statvfs failed
    // Being internal does not depend on capacity: /data is still internal even though its lookup
    // failed.
    EXPECT_EQ(list[4].isInternal, true);

    // The label where the file system has one, else the mount point; never left to the reader.
    std::vector<std::optional<std::string>> names;
    for (const auto& v : list) names.push_back(v.name);
    EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"/", "/boot/efi", "/mnt/nas", "USB STICK", "/data"}));
}

TEST(LinuxMountedVolumes, UnescapesOctalBlanks) {
    // \040 and \011 are three-digit octal escapes for space and tab; an escape cut short after two
    // digits is kept as written.
    EXPECT_EQ(LinuxMountedVolumes::unescape("/media/a\\040b\\011c"), "/media/a b\tc");
    EXPECT_EQ(LinuxMountedVolumes::unescape("trailing\\04"), "trailing\\04");
}

TEST(LinuxMountedVolumes, RealMachineVolumesHaveCapacities) {
    // The root may be an overlay in a container, so only check what is listed.
    LinuxMountedVolumes volumes;
    for (const auto& v : volumes.mountedVolumes()) {
        EXPECT_FALSE(v.path.empty());
        if (v.readable) {
            // value_or(-1) makes a readable volume with no total fail the check; statPath on /
            // must succeed, since value() throws otherwise.
            EXPECT_GE(v.totalCapacity.value_or(-1), 0) << v.path;
        }
    }
    EXPECT_GT(LinuxMountedVolumes::statPath("/").value().totalBytes, 0);
}

TEST(LinuxNVMeSmartDevices, WithoutControllersListsNothing) {
    LinuxNVMeSmartDevices devices{SysRoot(laptop)};
    auto services = devices.services();
    ASSERT_TRUE(services.has_value());
    EXPECT_TRUE(services->empty());
    // With no controllers, the list is present but empty, and reading a SMART log for index 0
    // returns a nonzero status into a zeroed page.
    NVMeSmartDevices::LogPage page{};
    EXPECT_NE(devices.readSmartLog(0, page), 0);
}

}  // namespace
}  // namespace vexo::platform
