#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "Platform/PeripheralBatterySource/LinuxPeripheralBatterySource.hpp"
#include "Platform/PowerAssertionSource/LinuxPowerAssertionSource.hpp"
#include "Support/FixtureTrees.hpp"

#if VEXO_HAVE_SDBUS
#include "Support/LogindStandIn.hpp"
#endif

namespace vexo::platform {
namespace {

TEST(LinuxPeripheralBatterySource, ListsDeviceScopedSuppliesWithTheirTransport) {
    LinuxPeripheralBatterySource source{test::fixtureRoot("network")};
    using Service = PeripheralBatterySource::Service;
    // BAT0 is the machine's own battery (scope System) and is left out; the rest in folder order.
    const std::vector<Service> expected{
        Service{80, "MX Keys", "Bluetooth"}, Service{20, "  ", "USB"},
        Service{std::nullopt, "Wacom Intuos", std::nullopt},  // "unknown" is no level; no device link
    };
    // Order follows the folder, and a blank model name of two spaces is kept as it is, not
    // trimmed.
    EXPECT_EQ(source.services(), expected);
    // A missing folder gives an empty list.
    EXPECT_TRUE(LinuxPeripheralBatterySource{test::fixtureRoot("network/missing")}.services().empty());
}

TEST(LinuxPeripheralBatterySource, TransportFromTheHIDBus) {
    // Transport comes from the first hex field before the colon. A name that is not a HID id, or a
    // non-hex digit in the id, gives no transport.
    EXPECT_EQ(LinuxPeripheralBatterySource::transportOfHIDDevice("0005:046D:B35B.0005"), "Bluetooth");
    EXPECT_EQ(LinuxPeripheralBatterySource::transportOfHIDDevice("0003:046d:c52b.0003"), "USB");
    EXPECT_EQ(LinuxPeripheralBatterySource::transportOfHIDDevice("0018:04F3:3140.0001"), std::nullopt);  // I2C
    EXPECT_EQ(LinuxPeripheralBatterySource::transportOfHIDDevice("1-2:1.2"), std::nullopt);
    EXPECT_EQ(LinuxPeripheralBatterySource::transportOfHIDDevice("0005:046D:B35B.000G"), std::nullopt);
}

using Inhibitor = LinuxPowerAssertionSource::Inhibitor;
using Dictionary = PowerAssertionSource::Dictionary;

// Only block-mode inhibitors whose what-list includes sleep or idle count. Sleep maps to
// PreventSystemSleep and idle to PreventUserIdleDisplaySleep. An inhibitor with both gives two
// dictionaries, in that order.
TEST(LinuxPowerAssertionSource, MapsBlockingInhibitorsToAssertions) {
    const std::vector<Inhibitor> inhibitors{
        {"sleep:idle", "Firefox", "Playing video", "block", 1000, 4242},
        {"sleep", "NetworkManager", "NetworkManager needs to turn off networks", "delay", 0, 612},  // only delays
        {"handle-lid-switch", "GNOME Shell", "External monitor attached", "block", 1000, 1500},     // not sleep
        {"idle", "gnome-session", "", "block", 1000, 1600},
        {"shutdown:sleep", "backup", "Backing up", "block", 0, 4242},
    };
    // Only pid 4242 has a name on file; every other pid falls back to the inhibitor's who field.
    const std::map<std::uint32_t, std::string> names{{4242, "firefox-esr"}};
    const auto byProcess = LinuxPowerAssertionSource::assertionsFromInhibitors(
        inhibitors, [&](std::uint32_t pid) -> std::optional<std::string> {
            const auto found = names.find(pid);
            if (found == names.end()) return std::nullopt;
            return found->second;
        });

    // Results group by pid in first-seen order. Inhibitors from the same pid merge into one entry
    // even when another counted pid comes between them.
    const std::vector<PowerAssertionSource::ProcessAssertions> expected{
        {4242,
         {
             Dictionary{{"AssertType", "PreventSystemSleep"},
                        {"AssertName", "Playing video"},
                        {"Process Name", "firefox-esr"}},
             Dictionary{{"AssertType", "PreventUserIdleDisplaySleep"},
                        {"AssertName", "Playing video"},
                        {"Process Name", "firefox-esr"}},
             Dictionary{
                 {"AssertType", "PreventSystemSleep"}, {"AssertName", "Backing up"}, {"Process Name", "firefox-esr"}},
         }},
        // No process name on file: logind's "who" stands in; no reason: no name.
        {1600, {Dictionary{{"AssertType", "PreventUserIdleDisplaySleep"}, {"Process Name", "gnome-session"}}}},
    };
    EXPECT_EQ(byProcess, expected);
}

TEST(LinuxPowerAssertionSource, NoBusGivesNoAnswer) {
    LinuxPowerAssertionSource source{test::fixtureRoot("network"),
                                     "unix:path=" + test::fixturePath("network/no-such-bus-socket")};
    // An unreachable bus gives nullopt, unlike an empty answer, so callers can tell a failure from
    // no assertions.
    EXPECT_FALSE(source.copyAssertionsByProcess().has_value());
}

#if VEXO_HAVE_SDBUS
/// A stand-in for logind's manager object on the private session bus of the test run.
TEST(LinuxPowerAssertionSource, AsksLogindsManagerOverTheBus) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The test is skipped rather than failed when no session bus is set.
    if (address == nullptr) GTEST_SKIP() << "no session bus";
    using Row = LogindStandIn::Row;
    std::string failure;
    auto logind = LogindStandIn::start({Row{"sleep", "Firefox", "Playing video", "block", 1000u, 4242u},
                                        Row{"idle", "caffeine", "Presentation", "delay", 1000u, 77u}},
                                       failure);
    if (!logind) GTEST_SKIP() << "cannot own the logind name on this bus: " << failure;

    LinuxPowerAssertionSource source{test::fixtureRoot("network"), std::string(address)};
    const auto answer = source.copyAssertionsByProcess();
    logind.reset();

    ASSERT_TRUE(answer.has_value());
    // The delay-mode idle row is dropped, leaving only pid 4242.
    const std::vector<PowerAssertionSource::ProcessAssertions> expected{
        // The name comes from /proc/4242/comm of the fixture.
        {4242,
         {Dictionary{
             {"AssertType", "PreventSystemSleep"}, {"AssertName", "Playing video"}, {"Process Name", "firefox-esr"}}}},
    };
    EXPECT_EQ(*answer, expected);
}
#endif

}  // namespace
}  // namespace vexo::platform
