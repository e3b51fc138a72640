/*
 * Tests the DRM sysfs reader and the code built on it: the card and connector listing, the GPU
 * frequency table, accelerator registry entries, and online displays with refresh rates decoded
 * from EDID. Helpers read text or integers out of registry dictionaries and build a synthetic EDID
 * base block. One test injects a clock into DRMSysfs. It shows that an empty listing is cached for
 * kEmptyRecheck, while a listing with devices is read again on every call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Platform/DisplayConfiguration/LinuxDisplayConfiguration.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/Support/DRMSysfs.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo::platform {
namespace {

/// The text stored under `key`, or a marker when there is none.
std::string textAt(const RegistryValue::Dictionary& dictionary, const char* key) {
    // A missing key and a value that is not text both give the marker.
    const auto* value = RegistryValue::find(dictionary, key);
    const auto* text = value ? value->text() : nullptr;
    return text ? *text : "<no text>";
}

std::optional<std::int64_t> integerAt(const RegistryValue::Dictionary& dictionary, const char* key) {
    const auto* value = RegistryValue::find(dictionary, key);
    // A missing key gives nullopt; otherwise the value's own integer() decides.
    return value ? value->integer() : std::nullopt;
}

/// An EDID base block whose first detailed timing has these figures.
std::string edid(unsigned clock10kHz, unsigned hActive, unsigned hBlank, unsigned vActive, unsigned vBlank) {
    // Only the header and the first detailed timing descriptor are filled in; the rest stays zero.
    // The descriptor starts at byte 54 of the 128-byte base block.
    std::string block(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i) block[static_cast<std::size_t>(i)] = static_cast<char>(header[i]);
    // Each value is cut to its low byte; the high bits are packed separately below.
    const auto put = [&](std::size_t offset, unsigned value) { block[54 + offset] = static_cast<char>(value & 0xFF); };
    put(0, clock10kHz);
    put(1, clock10kHz >> 8);
    put(2, hActive);
    put(3, hBlank);
    // The bits above the low byte go into nibbles, active in the upper and blanking in the lower.
    // For 1920 (0x780) and 280 (0x118), this byte is 0x71.
    put(4, ((hActive >> 8) << 4) | (hBlank >> 8));
    put(5, vActive);
    put(6, vBlank);
    put(7, ((vActive >> 8) << 4) | (vBlank >> 8));
    return block;
}

TEST(DRMSysfs, ListsCardsAndConnectorsInOrder) {
    const DRMSysfs drm(test::fixtureRoot("drm"));
    EXPECT_EQ(drm.cards(), (std::vector<std::string>{"card0", "card1"}));
    std::vector<std::string> order;
    for (const auto& connector : drm.connectors()) order.push_back(connector.entry + "/" + connector.type);
    EXPECT_EQ(order, (std::vector<std::string>{"card0-eDP-1/eDP", "card0-DP-1/DP", "card0-HDMI-A-1/HDMI-A",
                                               "card0-DP-2/DP", "card1-DP-3/DP", "card1-HDMI-A-2/HDMI-A"}));
    // amdgpu's clock levels win over the second card's lowest/highest clocks.
    EXPECT_EQ(drm.gpuFrequencyTableMHz(), (std::vector<std::uint32_t>{500, 1720, 2655}));
    // A tree whose cards report only their lowest and highest clocks gives just those two values.
    EXPECT_EQ(DRMSysfs(test::fixtureRoot("cpufreq-hybrid")).gpuFrequencyTableMHz(),
              (std::vector<std::uint32_t>{300, 1500}));
}

TEST(DRMSysfs, AMachineWithoutDevicesIsLookedAtAgainOnlyAfterTheRecheckTime) {
    namespace fs = std::filesystem;
    const test::TempDir tree;
    auto now = std::chrono::steady_clock::time_point{};
    // The clock is injected so the recheck delay can be stepped exactly.
    const DRMSysfs drm(SysRoot(tree.path()), [&now] { return now; });
    EXPECT_TRUE(drm.cards().empty());  // no folder at all
    // A driver loads: its device shows once the listing that found nothing has stood its time.
    fs::create_directories(tree.path() / "sys/class/drm/card0");
    fs::create_directories(tree.path() / "sys/class/drm/card0-HDMI-A-1");
    // One millisecond short of the recheck time, the empty result is still served from the cache.
    now += DRMSysfs::kEmptyRecheck - std::chrono::milliseconds(1);
    EXPECT_TRUE(drm.cards().empty());
    EXPECT_TRUE(drm.connectors().empty());
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(drm.cards(), (std::vector<std::string>{"card0"}));
    // A folder with devices is listed on every call: a device that goes is gone at once, and an
    // empty folder is then kept empty for the recheck time as well.
    fs::remove_all(tree.path() / "sys/class/drm/card0-HDMI-A-1");
    // The lost connector shows at once because the last listing still had devices.
    EXPECT_EQ(drm.connectors().size(), 0u);
    fs::remove_all(tree.path() / "sys/class/drm/card0");
    EXPECT_TRUE(drm.cards().empty());
    fs::create_directories(tree.path() / "sys/class/drm/card1");
    // card1 stays hidden after the listing turned empty, until another kEmptyRecheck passes.
    EXPECT_TRUE(drm.cards().empty());
    now += DRMSysfs::kEmptyRecheck;
    EXPECT_EQ(drm.cards(), (std::vector<std::string>{"card1"}));
}

TEST(DRMSysfs, AcceleratorEntriesCarryStatisticsOnlyWhereReported) {
    const auto services = LinuxIORegistry(test::fixtureRoot("drm")).copyMatchingServices("IOAccelerator");
    ASSERT_TRUE(services);
    ASSERT_EQ(services->size(), 2u);
    const auto& amd = *(*services)[0];
    EXPECT_EQ(textAt(amd, "model"), "AMD Radeon RX 7600");
    EXPECT_EQ(textAt(amd, "IOClass"), "amdgpu");
    const auto* statistics = RegistryValue::findDictionary(amd, "PerformanceStatistics");
    ASSERT_NE(statistics, nullptr);
    // Statistics hold only reported figures; the absent free-VRAM figure is left out rather than
    // set to zero.
    EXPECT_EQ(integerAt(*statistics, "Device Utilization %"), 37);
    EXPECT_EQ(integerAt(*statistics, "vramUsedBytes"), 1073741824);
    EXPECT_EQ(RegistryValue::find(*statistics, "vramFreeBytes"), nullptr);

    const auto& intel = *(*services)[1];
    EXPECT_EQ(textAt(intel, "IOClass"), "i915");
    // The second card has neither a model key nor a statistics dictionary.
    EXPECT_EQ(RegistryValue::find(intel, "model"), nullptr);
    EXPECT_EQ(RegistryValue::find(intel, "PerformanceStatistics"), nullptr);
}

TEST(DRMSysfs, OnlineDisplaysWithIdsAndPreferredRefreshRates) {
    const auto displays = LinuxDisplayConfiguration(test::fixtureRoot("drm")).onlineDisplays();
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->size(), 4u);  // the disconnected and the disabled connector are not online
    EXPECT_EQ((*displays)[0].displayID, 77u);
    EXPECT_TRUE((*displays)[0].isBuiltin);
    EXPECT_NEAR(*(*displays)[0].refreshRate, 119.88, 0.01);
    EXPECT_EQ((*displays)[1].displayID, 90u);
    EXPECT_FALSE((*displays)[1].isBuiltin);
    EXPECT_NEAR(*(*displays)[1].refreshRate, 144.0, 0.01);
    // Without a connector id the position among all connectors stands for it.
    EXPECT_EQ((*displays)[2].displayID, 5u);
    // No refresh rate is reported for this display, so the optional is empty rather than zero.
    EXPECT_FALSE((*displays)[2].refreshRate);
    EXPECT_EQ((*displays)[3].displayID, 6u);
    EXPECT_NEAR(*(*displays)[3].refreshRate, 59.94, 0.01);

    // A root that does not exist yields an empty list, not nullopt, so a machine without DRM is
    // not treated as a failure.
    const auto none = LinuxDisplayConfiguration(SysRoot("/nonexistent-root-for-tests")).onlineDisplays();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(DRMSysfs, PreferredRefreshRateNeedsAnEDIDWithATiming) {
    // A 148.5 MHz pixel clock over (1920+280)×(1080+45) = 2200×1125 = 2,475,000 pixels per frame
    // gives 148,500,000 / 2,475,000 = 60 Hz.
    EXPECT_NEAR(*LinuxDisplayConfiguration::preferredRefreshRate(edid(14850, 1920, 280, 1080, 45)), 60.0, 1e-9);
    // A zero clock marks the slot as a descriptor rather than a timing, so there is no rate.
    EXPECT_FALSE(LinuxDisplayConfiguration::preferredRefreshRate(edid(0, 1920, 280, 1080, 45)));  // descriptor
    // Zero sizes give no rate instead of a division by a zero frame size.
    EXPECT_FALSE(LinuxDisplayConfiguration::preferredRefreshRate(edid(14850, 0, 0, 0, 0)));
    // A block cut to 127 bytes is rejected before any timing is read.
    EXPECT_FALSE(LinuxDisplayConfiguration::preferredRefreshRate(edid(14850, 1920, 280, 1080, 45).substr(0, 127)));
    auto badHeader = edid(14850, 1920, 280, 1080, 45);
    badHeader[0] = 1;
    // Changing a single header byte is enough to reject the block.
    EXPECT_FALSE(LinuxDisplayConfiguration::preferredRefreshRate(badHeader));
}

}  // namespace
}  // namespace vexo::platform
