/*
 * Plants sysfs names holding bytes that are not valid UTF-8 into a copy of a fixture tree. It then
 * reads them through each reader: the plain name reader, the hwmon inventory, the NVMe devices,
 * the peripheral batteries and the power-supply attributes. Each reader must drop the trailing
 * newline and put replacement in place of each bad byte. The expected strings therefore count how
 * many replacements each input yields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Platform/NVMeSmartDevices/LinuxNVMeSmartDevices.hpp"
#include "Platform/PeripheralBatterySource/LinuxPeripheralBatterySource.hpp"
#include "Platform/Support/HwmonInventory.hpp"
#include "Platform/Support/PowerSupplyAttributes.hpp"
#include "Support/FixtureCopy.hpp"

namespace vexo::platform {
namespace {

// Stands for one invalid byte in the expected strings.
const std::string replacement = "\xef\xbf\xbd";

/// Names the kernel hands over as the driver or device wrote them reach the readers as valid
/// UTF-8, whichever stand-in reads them.
TEST(HostileSystemText, NamesFromSysfsAreValidUTF8) {
    FixtureCopy tree("thermal-laptop");
    const SysRoot root = tree.root();
    for (const char* dir : {"sys/class/hwmon/hwmon9", "sys/class/nvme/nvme0", "sys/class/power_supply/hidpp_battery_0",
                            "sys/class/power_supply/BAT1"}) {
        // The planted devices may be absent from the fixture, so their folders are made first.
        std::filesystem::create_directories(root.path(dir));
    }
    tree.write("sys/class/hwmon/hwmon9/name", "chip\xff\n");
    tree.write("sys/class/hwmon/hwmon9/temp1_input", "41000\n");
    tree.write("sys/class/hwmon/hwmon9/temp1_label", "Probe\xc3\n");
    tree.write("sys/class/nvme/nvme0/model", "Disk \xed\xa0\x80   \n");  // a surrogate
    tree.write("sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
    tree.write("sys/class/power_supply/hidpp_battery_0/model_name", "Mouse \xf8\x88\x80\x80\x80\n");
    tree.write("sys/class/power_supply/BAT1/uevent", "POWER_SUPPLY_MANUFACTURER=Acme\xfe\nPOWER_SUPPLY_TYPE=Battery\n");

    EXPECT_EQ(root.readName("sys/class/hwmon/hwmon9/temp1_label"), "Probe" + replacement);

    const auto inventory = HwmonInventory::scan(root);
    const auto chip = std::find_if(inventory.temperatures.begin(), inventory.temperatures.end(),
                                   [](const auto& t) { return t.inputPath.find("hwmon9") != std::string::npos; });
    ASSERT_NE(chip, inventory.temperatures.end());
    EXPECT_EQ(chip->chip, "chip" + replacement);
    EXPECT_EQ(chip->label, "Probe" + replacement);

    const auto drives = LinuxNVMeSmartDevices(root).services();
    ASSERT_TRUE(drives && drives->size() == 1);
    ASSERT_TRUE((*drives)[0].properties);
    // Each of the three surrogate bytes becomes its own replacement. The spaces before the newline
    // are kept.
    EXPECT_EQ((*drives)[0].properties->modelNumber, "Disk " + replacement + replacement + replacement + "   ");

    const auto peripherals = LinuxPeripheralBatterySource(root).services();
    ASSERT_EQ(peripherals.size(), 1u);
    // The five-byte lead form yields five replacements, one per byte.
    EXPECT_EQ(peripherals[0].product, "Mouse " + replacement + replacement + replacement + replacement + replacement);

    // BAT1 has only a uevent file, so both texts come from its POWER_SUPPLY_ keys, found by the
    // lowercase attribute name.
    const PowerSupplyAttributes battery(root, "BAT1");
    EXPECT_EQ(battery.text("manufacturer"), "Acme" + replacement);
    EXPECT_EQ(battery.text("type"), "Battery");
}

}  // namespace
}  // namespace vexo::platform
