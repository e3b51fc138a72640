/*
 * Checks that a SystemKesraEngine built from a Linux machine's readers takes network rates from
 * the monotonic clock and uptime from the boot clock, while only the snapshot's timestamp follows
 * the wall clock. Three samples are taken: a first one, one 2 s later with the wall clock set back
 * an hour, and one 3 s after that with the wall clock set a day ahead.
 */
#include <gtest/gtest.h>
#include <net/if.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/NettopRunner/FakeNettopRunner.hpp"
#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"
#include "Platform/PowerAssertionSource/FakePowerAssertionSource.hpp"
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"
#include "Platform/WiFiClient/LinuxWiFiClient.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(SystemReaders, RatesAndTheUptimeFollowTheirClocksWhateverTheWallClockReads) {
    // A machine whose one wireless link counts the bytes a test gives it; samples 2 s and 3 s
    // apart on the monotonic and the boot clock, while the wall clock is set back an hour, then a
    // day ahead.
    const platform::SysRoot root(std::string(VEXO_FIXTURES_DIR) + "/network");
    SystemKesraEngine::MonotonicTime monotonic{1000h};
    // Boot time starts at 42 min 35 s past the steady epoch, so the first sample reports an uptime
    // of 42 * 60 + 35 = 2555 s.
    SteadyTime boot = SteadyTime{} + 42min + 35s;
    Date wall = dateFromUnixSeconds(1'800'000'000);
    MachineFacilities machine = LinuxMachine::facilities(root, [&] { return monotonic; });
    auto interfaces = std::make_shared<platform::FakeNetworkInterfaceSource>();
    // Each call sets what the interface source returns next: one up, running, primary link whose
    // received-byte counter is the given total.
    const auto link = [&](std::uint64_t received) {
        platform::NetworkInterfaceSource::Entry entry;
        entry.name = "wlp2s0";
        entry.flags = IFF_UP | IFF_RUNNING;
        entry.family = platform::NetworkInterfaceSource::Family::link;
        entry.counters = platform::NetworkInterfaceSource::LinkCounters{received, 0};
        entry.kind = platform::NetworkInterfaceSource::Kind::wiredOrWireless;
        entry.isPrimary = true;
        interfaces->next = std::vector{entry};
    };
    machine.networkInterfaces = interfaces;
    machine.handshakeProbe = std::make_shared<platform::FakeTCPHandshakeProbe>();
    machine.nettop = std::make_shared<platform::FakeNettopRunner>();
    machine.powerAssertions = std::make_shared<platform::FakePowerAssertionSource>();
    machine.wifi = std::make_shared<platform::LinuxWiFiClient>(root, false);
    const SystemKesraEngine::Clock clock{
        .wall = [&] { return wall; }, .monotonic = [&] { return monotonic; }, .boot = [&] { return boot; }};
    SystemKesraEngine engine(HardwareProfile{}, SystemReaders::make(machine, HardwareProfile{}, clock), clock);
    SystemKesraEngine::SampleOptions options = SystemKesraEngine::SampleOptions::full();
    options.pingEnabled = false;

    // The first sample has no earlier counter to compare with, so only its uptime is checked.
    link(10'000);
    EXPECT_EQ(engine.sample(options, TemperatureUnit::celsius).cpu.uptimeSeconds, 42 * 60 + 35);
    link(12'000);
    // The wall clock moves 2 s minus an hour, while the monotonic and boot clocks move exactly 2
    // s.
    wall += 2s - 1h;
    monotonic += 2s;
    boot += 2s;
    const SystemKesraSnapshot back = engine.sample(options, TemperatureUnit::celsius);
    EXPECT_EQ(back.timestamp, wall);
    // (12000 - 10000) bytes over 2 monotonic seconds gives 1000 B/s, even though the wall clock
    // went backwards.
    EXPECT_EQ(back.network.downloadBytesPerSec, 1000);
    EXPECT_EQ(back.cpu.uptimeSeconds, 42 * 60 + 37);
    link(15'000);
    wall += 3s + 25h;
    monotonic += 3s;
    boot += 3s;
    const SystemKesraSnapshot ahead = engine.sample(options, TemperatureUnit::celsius);
    // (15000 - 12000) bytes over 3 monotonic seconds gives 1000 B/s again, despite the wall clock
    // jumping 25 h.
    EXPECT_EQ(ahead.network.downloadBytesPerSec, 1000);
    EXPECT_EQ(ahead.cpu.uptimeSeconds, 42 * 60 + 40);
}

}  // namespace
}  // namespace vexo
