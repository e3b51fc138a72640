#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"
#include "Platform/Support/HwmonInventory.hpp"
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

namespace fs = std::filesystem;

/// A scratch sysfs tree, removed at the end of the test.
struct ScratchTree {
    // The pid and a clock count keep roots distinct, including the fresh copy made on each loop
    // pass in the trip-point test.
    fs::path root =
        fs::temp_directory_path() / ("vexo-sensors-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ScratchTree() { fs::create_directories(root); }
    // Delegates first, so the root directory exists before the fixture is copied into it.
    explicit ScratchTree(const std::string& copyOf) : ScratchTree() {
        fs::copy(test::fixturePath(copyOf), root, fs::copy_options::recursive);
    }
    ~ScratchTree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const std::string& relative, const std::string& text) const {
        // Parent directories are created so that a file can be written into a chip directory that
        // does not exist yet.
        fs::create_directories((root / relative).parent_path());
        // A newline is appended, matching how sysfs files end.
        std::ofstream(root / relative) << text << "\n";
    }
    /// One hwmon chip with labelled temperature inputs (an empty label writes none).
    void chip(const std::string& dir, const std::string& name,
              const std::vector<std::pair<int, std::string>>& temps) const {
        write(dir + "/name", name);
        for (const auto& [index, label] : temps) {
            const std::string base = dir + "/temp" + std::to_string(index);
            // Every input reads 40000, which is 40 °C in sysfs millidegrees; only the key
            // assignment is under test here.
            write(base + "_input", "40000");
            if (!label.empty()) write(base + "_label", label);
        }
    }
};

TEST(HwmonInventory, AssignsSMCKeysPerChipFamilyOnceEach) {
    ScratchTree tree;
    const std::string h = "sys/class/hwmon/hwmon";
    tree.chip(h + "0", "coretemp", {{1, "Package id 0"}, {2, "Core 0"}, {3, "Core 12"}});
    // Package id 1 gets TC1D, but its Core 0 gets no key because TC00 went to the first socket.
    tree.chip(h + "1", "coretemp", {{1, "Package id 1"}, {2, "Core 0"}});  // second socket: Core 0 is taken
    // The unlabelled k10temp input takes TC0E, Tdie gets none, and Tccd11 becomes TCcB, with 11
    // written as hexadecimal B.
    tree.chip(h + "2", "k10temp", {{1, ""}, {2, "Tdie"}, {3, "Tccd11"}});
    tree.chip(h + "3", "amdgpu", {{1, "edge"}, {2, "junction"}, {3, "mem"}});
    tree.chip(h + "4", "amdgpu", {{1, "edge"}});
    tree.chip(h + "5", "nvme", {{1, "Composite"}, {3, "Sensor 2"}});
    tree.chip(h + "6", "drivetemp", {{1, ""}});
    tree.chip(h + "7", "iwlwifi_1", {{1, ""}});
    tree.chip(h + "8", "pch_cannonlake", {{1, ""}});
    tree.chip(h + "9", "nct6775", {{1, "SYSTIN"}});
    // Labels that are four characters long are used directly as keys, and a longer label gets
    // none.
    tree.chip(h + "10", "applesmc", {{1, "TC0P"}, {2, "Tp0X"}, {3, "long label"}});
    // This chip has its attributes only under device/, and still counts as the third GPU: TG2D,
    // after TG0 and TG1 for the two amdgpu chips.
    tree.write(h + "11/device/name", "nouveau");  // attributes on the parent device
    tree.write(h + "11/device/temp1_input", "50000");

    const auto inventory = HwmonInventory::scan(SysRoot(tree.root));
    std::vector<std::pair<std::string, std::string>> assigned;
    for (const auto& t : inventory.temperatures) {
        assigned.emplace_back(t.chip + " " + t.label.value_or("temp" + std::to_string(t.index)),
                              t.smcKey.value_or("-"));
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {"coretemp Package id 0", "TC0D"},
        {"coretemp Core 0", "TC00"},
        {"coretemp Core 12", "TC12"},
        {"coretemp Package id 1", "TC1D"},
        {"coretemp Core 0", "-"},
        {"k10temp temp1", "TC0E"},
        {"k10temp Tdie", "-"},
        {"k10temp Tccd11", "TCcB"},
        {"amdgpu edge", "TG0P"},
        {"amdgpu junction", "TG0D"},
        {"amdgpu mem", "TG0M"},
        {"amdgpu edge", "TG1P"},
        {"nvme Composite", "TH0a"},
        {"nvme Sensor 2", "TH0c"},
        {"drivetemp temp1", "TH1a"},
        {"iwlwifi_1 temp1", "TW0P"},
        {"pch_cannonlake temp1", "TN0D"},
        {"nct6775 SYSTIN", "-"},
        {"applesmc TC0P", "TC0P"},
        {"applesmc Tp0X", "Tp0X"},
        {"applesmc long label", "-"},
        {"nouveau temp1", "TG2D"},
    };
    // The expected order runs hwmon0 to hwmon11 numerically: hwmon10 (applesmc) comes after
    // hwmon9, not after hwmon1.
    EXPECT_EQ(assigned, expected);
}

TEST(HwmonInventory, FindsFansWithTheirControlFiles) {
    const auto inventory = HwmonInventory::scan(SysRoot(test::fixturePath("thermal-laptop")));
    ASSERT_EQ(inventory.fans.size(), 1u);
    const auto& fan = inventory.fans[0];
    EXPECT_EQ(fan.chip, "dell_smm");
    EXPECT_EQ(fan.inputPath, "sys/class/hwmon/hwmon3/fan1_input");
    EXPECT_TRUE(fan.minPath && fan.maxPath && fan.pwmPath && fan.pwmEnablePath);
    // The laptop fixture has no fan1_target; a later test adds one to switch target writes to it.
    EXPECT_FALSE(fan.targetPath);
    EXPECT_TRUE(HwmonInventory::scan(SysRoot(test::fixturePath("thermal-desktop"))).fans.empty());
}

// A missing list gives an empty vector, and a missing product or temperature shows as "?" or -999,
// so an absent value still compares unequal.
std::vector<std::pair<std::string, double>> services(HIDTemperatureServices& hid) {
    std::vector<std::pair<std::string, double>> out;
    const auto list = hid.copyServices();
    if (!list) return out;
    for (const auto& s : *list) out.emplace_back(s.product.value_or("?"), s.temperatureCelsius.value_or(-999));
    return out;
}

TEST(LinuxHIDTemperatureServices, ListsZonesAndTheHwmonSensorsNoOtherStandInPublishes) {
    LinuxHIDTemperatureServices laptop(test::fixturePath("thermal-laptop"));
    // Before createClient() there is no list at all, which differs from an empty list.
    EXPECT_FALSE(laptop.copyServices().has_value());  // no client yet
    ASSERT_TRUE(laptop.createClient());
    // coretemp, nvme and iwlwifi are SMC keys; the acpitz and BAT0 chips mirror a zone and a battery.
    EXPECT_EQ(services(laptop), (std::vector<std::pair<std::string, double>>{{"acpitz", 45.0},
                                                                             {"x86_pkg_temp", 52.0},
                                                                             {"TCPU", 51.5},
                                                                             {"dell_smm CPU", 51.0},
                                                                             {"dell_smm Ambient", 33.0}}));

    LinuxHIDTemperatureServices desktop(test::fixturePath("thermal-desktop"));
    ASSERT_TRUE(desktop.createClient());
    // Implausible values such as -62 °C are passed through as read.
    EXPECT_EQ(services(desktop), (std::vector<std::pair<std::string, double>>{
                                     {"nct6775 SYSTIN", 32.0}, {"nct6775 CPUTIN", 40.5}, {"nct6775 AUXTIN0", -62.0}}));

    // An empty root gives a present but empty list once a client exists.
    ScratchTree empty;
    LinuxHIDTemperatureServices none(empty.root);
    ASSERT_TRUE(none.createClient());
    const auto nothing = none.copyServices();
    ASSERT_TRUE(nothing.has_value());
    EXPECT_TRUE(nothing->empty());
}

TEST(LinuxHIDTemperatureServices, ValuesAreReadAfreshAndUnreadableOnesAreAbsent) {
    ScratchTree tree("thermal-laptop");
    LinuxHIDTemperatureServices hid(tree.root);
    ASSERT_TRUE(hid.createClient());
    tree.write("sys/class/thermal/thermal_zone2/temp", "63000");
    // The entries keep their positions when a file goes missing: slot 0 is thermal_zone0 and slot
    // 2 is thermal_zone2 in this fixture.
    std::filesystem::remove(tree.root / "sys/class/thermal/thermal_zone0/temp");
    const auto list = hid.copyServices();
    ASSERT_TRUE(list && list->size() == 5);
    EXPECT_FALSE((*list)[0].temperatureCelsius.has_value());
    // The new zone2 value shows on the next copyServices(), so values are read per call, not
    // cached at createClient().
    EXPECT_EQ((*list)[2].temperatureCelsius, 63.0);
}

TEST(LinuxThermalStateSource, TripPointsGiveTheFourLevels) {
    EXPECT_EQ(LinuxThermalStateSource(test::fixturePath("thermal-laptop")).currentState(), 0);
    EXPECT_EQ(LinuxThermalStateSource(test::fixturePath("thermal-desktop")).currentState(), 0);

    // zone0: active 40 and 70 °C, critical 119 °C; zone1: passive 100 °C.
    const std::vector<std::tuple<int, int, int>> cases{
        {45000, 52000, 0},   // past the first fan stage only
        {70000, 52000, 1},   // the last fan stage
        {60000, 100000, 2},  // throttling
        {119000, 20000, 3},
    };
    // Each level is reached once a temperature equals its trip: 70000 gives 1, 100000 passive
    // gives 2, and 119000 critical gives 3 even with zone1 low.
    for (const auto& [zone0, zone1, state] : cases) {
        ScratchTree tree("thermal-laptop");
        // The source is built before the temperatures are written, so it reads them in
        // currentState().
        LinuxThermalStateSource source(tree.root);
        tree.write("sys/class/thermal/thermal_zone0/temp", std::to_string(zone0));
        tree.write("sys/class/thermal/thermal_zone1/temp", std::to_string(zone1));
        EXPECT_EQ(source.currentState(), state) << zone0 << " " << zone1;
    }
}

}  // namespace
}  // namespace vexo::platform
