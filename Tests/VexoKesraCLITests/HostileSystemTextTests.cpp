#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>


#include "Platform/MountedVolumes/LinuxMountedVolumes.hpp"
#include "Platform/NettopRunner/FakeNettopRunner.hpp"
#include "Platform/PowerAssertionSource/LinuxPowerAssertionSource.hpp"
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"
#include "Platform/WiFiClient/LinuxWiFiClient.hpp"
#include "Support/FixtureCopy.hpp"
#if VEXO_HAVE_SDBUS
#include "Support/LogindStandIn.hpp"
#endif
#include "VexoKesraCLI/VexoKesraCLIMain.hpp"
#include "VexoKesraCore/Machine/LinuxMachine.hpp"
#include "VexoKesraCore/Machine/SystemReaders.hpp"

namespace vexo {
namespace {

using Engine = SystemKesraEngine;

/// A tunnel interface of the test's own, in a network namespace of its own, named with bytes
/// that are no UTF-8 (the kernel takes any byte but '/', ':' and white space).
class HostileTunnel {
public:
    static constexpr const char* name = "tun\xff\xfe";

    HostileTunnel() {
        // Moves the caller into a fresh network namespace, so the engine's interface readers see
        // the tunnel. Any failing step returns early with up_ still false, and the test then
        // skips.
        if (::unshare(CLONE_NEWNET) != 0) return;
        fd_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        ifreq request{};
        // Copies at most IFNAMSIZ − 1 bytes, so the terminator comes from the zero-initialised
        // request.
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        // A layer-3 tunnel without packet-information headers; TUNSETIFF creates it under the
        // given name, and it lasts only while fd_ is open.
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        if (::ioctl(fd_, TUNSETIFF, &request) != 0) return;
        // Interface ioctls go through an ordinary datagram socket; the request still holds the
        // tunnel's name from above, so the same structure addresses it.
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, "10.9.8.7", &address.sin_addr);
        std::memcpy(&request.ifr_addr, &address, sizeof address);
        const bool addressed = ::ioctl(control, SIOCSIFADDR, &request) == 0;
        // ifr_flags shares the request's union with ifr_addr, so it is set only after SIOCSIFADDR
        // has used the address.
        request.ifr_flags = IFF_UP;
        // True only when both the address and the up flag were applied.
        up_ = addressed && ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
        ::close(control);
    }
    // Closing the descriptor removes the tunnel, since it was never made persistent.
    ~HostileTunnel() {
        if (fd_ >= 0) ::close(fd_);
    }
    HostileTunnel(const HostileTunnel&) = delete;
    HostileTunnel& operator=(const HostileTunnel&) = delete;

    bool isUp() const { return up_; }

private:
    int fd_ = -1;
    bool up_ = false;
};

// dump() walks every string in the value, so a false result covers the whole document and not just
// its top level.
bool containsInvalidUTF8(const nlohmann::json& value) {
    // dump() throws on text that is not UTF-8.
    try {
        (void)value.dump();
        return false;
    } catch (const nlohmann::json::type_error&) {
        return true;
    }
}

#if VEXO_HAVE_SDBUS
TEST(HostileSystemText, NamesWithMalformedBytesStillGiveACompleteJSONDocument) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr) GTEST_SKIP() << "no session bus";
    HostileTunnel tunnel;
    if (!tunnel.isUp()) GTEST_SKIP() << "cannot make a tunnel in a private network namespace (needs root)";

    // The machine: a laptop's sensors plus a chip whose label, a process whose name and a mount
    // point whose path carry bytes that are no UTF-8.
    FixtureCopy tree("thermal-laptop");
    const auto root = tree.root();
    // proc/self is created because the mount list is written to proc/self/mountinfo under the
    // tree.
    for (const char* dir : {"sys/class/hwmon/hwmon9", "proc/4242", "proc/self"}) {
        std::filesystem::create_directories(root.path(dir));
    }
    tree.write("sys/class/hwmon/hwmon9/name", "acme\n");
    tree.write("sys/class/hwmon/hwmon9/temp1_input", "41000\n");
    tree.write("sys/class/hwmon/hwmon9/temp1_label", "Probe \xff\xc0 1\n");
    tree.write("proc/4242/comm", "player\xe2\x82\n");
    // One mountinfo row whose mount-point field carries the malformed byte; its sizes come from
    // the capacity function below.
    tree.write("proc/self/mountinfo", "36 1 8:1 / /media/disk\xff rw,relatime shared:1 - ext4 /dev/sda1 rw\n");

    std::string failure;
    // The row's process id 4242 matches proc/4242/comm. The snapshot's processName is expected to
    // come from that malformed comm file, not from the row's own "player".
    auto logind =
        LogindStandIn::start({LogindStandIn::Row{"sleep", "player", "Playing", "block", 1000u, 4242u}}, failure);
    if (!logind) GTEST_SKIP() << "cannot own the logind name on this bus: " << failure;

    // The whole machine over the tree; the session manager is the stand-in above, the interfaces
    // are this namespace's own, the volumes' capacities, the probe, the per-process tool and
    // Wi-Fi's netlink query are scripted or off.
    MachineFacilities machine = LinuxMachine::facilities(root, [] { return std::chrono::steady_clock::time_point{}; });
    machine.powerAssertions = std::make_shared<platform::LinuxPowerAssertionSource>(root, std::string(bus));
    machine.mountedVolumes = std::make_shared<platform::LinuxMountedVolumes>(root, [](const std::string&) {
        // Every mount point gets the same scripted Capacity, so no real filesystem is queried.
        return std::optional(platform::LinuxMountedVolumes::Capacity{1'000'000, 400'000});
    });
    machine.handshakeProbe = std::make_shared<platform::FakeTCPHandshakeProbe>();
    machine.nettop = std::make_shared<platform::FakeNettopRunner>();
    machine.wifi = std::make_shared<platform::LinuxWiFiClient>(root, false);
    // Fixed wall and monotonic clocks keep the output independent of when the test runs.
    const Engine::Clock clock{.wall = [] { return dateFromUnixSeconds(1'800'000'000); },
                              .monotonic = [] { return Engine::MonotonicTime{}; }};
    // Only makeEngine does real work. Sleep and the dashboard do nothing, and the fan and charge
    // handlers just return 2, so --json output comes from the engine alone.
    const auto environment = VexoKesraCLIMain::Environment{
        .readHardwareProfile = [] { return HardwareProfile{}; },
        .makeEngine =
            [&](const HardwareProfile& profile) {
                return std::make_unique<Engine>(profile, SystemReaders::make(machine, profile, clock), clock);
            },
        .sleep = [](double) {},
        .runDashboard = [](Engine&, TemperatureUnit, double) {},
        .setFan = [](const std::vector<std::string>&, std::ostream&, std::ostream&) { return 2; },
        .setCharge = [](const std::vector<std::string>&, std::ostream&, std::ostream&) { return 2; },
    };
    std::ostringstream out, err;
    const int status = VexoKesraCLIMain::main({"--json"}, out, err, environment);
    logind.reset();

    EXPECT_EQ(status, 0);
    ASSERT_FALSE(out.str().empty());
    // With exceptions off, bad JSON yields a discarded value, which the next assertion checks
    // instead of letting parse throw.
    const auto document = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_FALSE(document.is_discarded());
    EXPECT_FALSE(containsInvalidUTF8(document));
    const auto& snapshot = document["snapshot"];

    // Each hostile name is there, its malformed bytes replaced by U+FFFD.
    const std::string replacement = "\xef\xbf\xbd";
    ASSERT_EQ(snapshot["powerAssertions"].size(), 1u);
    EXPECT_EQ(snapshot["powerAssertions"][0]["processName"], "player" + replacement);
    // These sections are searched as dumped text, so the check holds wherever in the section the
    // name appears.
    EXPECT_NE(snapshot["disk"].dump().find("/media/disk" + replacement), std::string::npos) << snapshot["disk"];
    EXPECT_NE(snapshot["thermal"].dump().find("Probe " + replacement + replacement + " 1"), std::string::npos)
        << snapshot["thermal"];
    // The tunnel is expected in the latency section with its address in parentheses after the
    // repaired name.
    EXPECT_NE(snapshot["networkLatency"].dump().find("tun" + replacement + replacement + " (10.9.8.7)"),
              std::string::npos)
        << snapshot["networkLatency"];
}
#endif

}  // namespace
}  // namespace vexo
