/*
 * DisplayTelemetryReader::sampleCoreGraphics turns the displays reported by a DisplayConfiguration
 * source into DisplayRefreshSnapshot values. These tests feed it a fake with chosen refresh rates
 * and positions, and a Linux DRM configuration read from a fixture tree instead of the host. They
 * fix how the maximum refresh rate is rounded and floored, and how ids and names come from the
 * display id and list position. They also check that an absent or empty display list yields no
 * snapshots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Platform/DisplayConfiguration/FakeDisplayConfiguration.hpp"
#include "Platform/DisplayConfiguration/LinuxDisplayConfiguration.hpp"
#include "VexoKesraCore/Readers/DisplayTelemetryReader.hpp"

namespace vexo {
namespace {

using platform::DisplayConfiguration;
using platform::FakeDisplayConfiguration;

// Rates round to the nearest integer (59.94 gives 60, 74.5 gives 75). Rates that are missing,
// zero, below 60, not finite or far beyond any integer all give 60.
TEST(DisplayTelemetryReader, RefreshRatesAreRoundedWithASixtyHertzFloor) {
    const struct {
        std::optional<double> rate;
        std::int64_t hz;
    } cases[] = {
        {59.94, 60},
        {119.88, 120},
        {144.0, 144},
        {74.5, 75},
        {std::nullopt, 60},
        {0.0, 60},
        {24.0, 60},
        {std::numeric_limits<double>::quiet_NaN(), 60},
        {std::numeric_limits<double>::infinity(), 60},
        {1e300, 60},
    };
    for (const auto& c : cases) {
        FakeDisplayConfiguration fake;
        // Each Display is listed as id, built-in flag and optional rate; a fresh fake per case
        // keeps the cases independent.
        fake.displays = std::vector<DisplayConfiguration::Display>{{7, false, c.rate}};
        const auto displays = DisplayTelemetryReader::sampleCoreGraphics(fake);
        ASSERT_EQ(displays.size(), 1u);
        EXPECT_EQ(displays[0].maxRefreshHz, c.hz) << c.rate.value_or(-1);
    }
}

TEST(DisplayTelemetryReader, NamesIdsAndHeadroomFollowThePosition) {
    FakeDisplayConfiguration fake;
    // The identifier is "cg-" plus the display id. The built-in display gets a fixed name, while
    // external displays are numbered by their 1-based list position, so the first external one is
    // "#2". The built-in display with rate 0 still shows 60, and only it carries 16.0 in the
    // headroom member and reports HDR.
    fake.displays = std::vector<DisplayConfiguration::Display>{{1, true, 0.0}, {724, false, 60.0}, {725, false, 60.0}};
    const auto displays = DisplayTelemetryReader::sampleCoreGraphics(fake);
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_EQ(displays[0], (DisplayRefreshSnapshot{"cg-1", "Built-in Display", 60, 1.0, 16.0, true}));
    EXPECT_EQ(displays[1], (DisplayRefreshSnapshot{"cg-724", "External Display #2", 60, 1.0, 1.0, false}));
    EXPECT_EQ(displays[2].displayName, "External Display #3");
    EXPECT_TRUE(displays[0].supportsHDR());

    // A source that returns no list and one that returns an empty list both give no snapshots.
    fake.displays = std::nullopt;
    EXPECT_TRUE(DisplayTelemetryReader::sampleCoreGraphics(fake).empty());
    fake.displays = std::vector<DisplayConfiguration::Display>{};
    EXPECT_TRUE(DisplayTelemetryReader::sampleCoreGraphics(fake).empty());
}

TEST(DisplayTelemetryReader, DRMConnectors) {
    // VEXO_FIXTURES_DIR comes from the build, and the SysRoot points the Linux configuration at
    // the fixture's drm folder instead of the running machine.
    const platform::LinuxDisplayConfiguration drm(platform::SysRoot(std::string(VEXO_FIXTURES_DIR) + "/drm"));
    const auto displays = DisplayTelemetryReader::sampleCoreGraphics(drm);
    // The fixture yields four connectors, in the order shown below. The built-in panel at 120 Hz
    // passes isProMotion(), and the external displays keep their reported rates of 144 and 60.
    ASSERT_EQ(displays.size(), 4u);
    EXPECT_EQ(displays[0], (DisplayRefreshSnapshot{"cg-77", "Built-in Display", 120, 1.0, 16.0, true}));
    EXPECT_TRUE(displays[0].isProMotion());
    EXPECT_EQ(displays[1], (DisplayRefreshSnapshot{"cg-90", "External Display #2", 144, 1.0, 1.0, false}));
    EXPECT_EQ(displays[2], (DisplayRefreshSnapshot{"cg-5", "External Display #3", 60, 1.0, 1.0, false}));
    EXPECT_EQ(displays[3], (DisplayRefreshSnapshot{"cg-6", "External Display #4", 60, 1.0, 1.0, false}));
}

}  // namespace
}  // namespace vexo
