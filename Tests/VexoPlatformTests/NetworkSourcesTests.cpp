#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"
#include "Platform/TCPHandshakeProbe/LinuxTCPHandshakeProbe.hpp"

namespace vexo::platform {
namespace {

using Kind = NetworkInterfaceSource::Kind;
using Clock = std::chrono::steady_clock;

const std::string fixture = std::string(VEXO_FIXTURES_DIR) + "/network";

TEST(LinuxNetworkInterfaceSource, AnswersTheNameRulesFromSysfs) {
    LinuxNetworkInterfaceSource source{SysRoot(fixture)};
    struct Case {
        const char* name;
        unsigned ifindex;
        Kind kind;
    };
    for (const auto& c : {
             Case{"eth0", 2, Kind::wiredOrWireless},  // has a device
             Case{"wlan0", 3, Kind::wiredOrWireless},
             Case{"wwan0", 4, Kind::cellular},  // DEVTYPE=wwan
             Case{"br0", 5, Kind::other},       // no device behind a bridge
             Case{"eth1", 6, Kind::other},      // sysfs shows index 9: another namespace's eth1
             Case{"veth7", 7, Kind::other},     // not in sysfs at all
             Case{"tun0", 8, Kind::tunnel},
             Case{"wg0", 10, Kind::tunnel},
             Case{"ppp0", 11, Kind::tunnel},
             Case{"ipsec0", 12, Kind::tunnel},
         }) {
        EXPECT_EQ(source.kindOf(c.name, c.ifindex), c.kind) << c.name;
    }
}

TEST(LinuxNetworkInterfaceSource, ReadsSixtyFourBitCounters) {
    LinuxNetworkInterfaceSource source{SysRoot(fixture)};
    const auto eth0 = source.readCounters("eth0");
    ASSERT_TRUE(eth0.has_value());
    EXPECT_EQ(eth0->receivedBytes, 6000000000u);  // beyond 32 bits
    EXPECT_EQ(eth0->sentBytes, 4294967396u);
    EXPECT_FALSE(source.readCounters("wlan0").has_value());  // tx_bytes missing
    EXPECT_FALSE(source.readCounters("../eth0").has_value());
}

TEST(LinuxNetworkInterfaceSource, ListsTheRealLoopbackAsNeitherCountedNorPrimary) {
    LinuxNetworkInterfaceSource source;
    const auto entries = source.list(true);
    ASSERT_TRUE(entries.has_value());
    bool sawLink = false;
    bool sawAddress = false;
    for (const auto& entry : *entries) {
        if (entry.name != "lo") continue;
        EXPECT_TRUE(entry.flags & IFF_LOOPBACK);
        EXPECT_EQ(entry.kind, Kind::other);
        EXPECT_FALSE(entry.isPrimary);
        EXPECT_FALSE(entry.counters.has_value());
        if (entry.family == NetworkInterfaceSource::Family::link) sawLink = true;
        if (entry.family == NetworkInterfaceSource::Family::inet && entry.address == "127.0.0.1") sawAddress = true;
    }
    EXPECT_TRUE(sawLink);
    EXPECT_TRUE(sawAddress);
}

/// A TCP socket on 127.0.0.1 with a kernel-chosen port.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (listening) {
            EXPECT_EQ(::listen(fd_, 8), 0);
        }
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::uint16_t port() const { return port_; }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

TEST(LinuxTCPHandshakeProbe, TimesAHandshakeWithALoopbackListener) {
    LoopbackSocket listener(true);
    LinuxTCPHandshakeProbe probe;
    const auto ms = probe.measureMs("127.0.0.1", listener.port(), 900);
    ASSERT_TRUE(ms.has_value());
    EXPECT_GE(*ms, 0.1);
    EXPECT_LT(*ms, 900.0);
}

TEST(LinuxTCPHandshakeProbe, ARefusedLoopbackPortIsAFailure) {
    LoopbackSocket unused(false);
    const auto port = unused.port();
    unused.close();
    LinuxTCPHandshakeProbe probe;
    const auto start = Clock::now();
    EXPECT_FALSE(probe.measureMs("127.0.0.1", port, 900).has_value());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

TEST(LinuxTCPHandshakeProbe, ResolvesHostNamesThroughTheResolver) {
    LoopbackSocket listener(true);
    auto lookups = std::make_shared<std::atomic<int>>(0);
    LinuxTCPHandshakeProbe probe([lookups](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
        ++*lookups;
        return ::getaddrinfo("127.0.0.1", service, hints, out);
    });
    EXPECT_TRUE(probe.measureMs("probe.test", listener.port(), 900).has_value());
    EXPECT_TRUE(probe.measureMs("127.0.0.1", listener.port(), 900).has_value());  // numeric: no lookup
    EXPECT_EQ(lookups->load(), 1);

    LinuxTCPHandshakeProbe failing([](const char*, const char*, const addrinfo*, addrinfo**) { return EAI_NONAME; });
    EXPECT_FALSE(failing.measureMs("probe.test", listener.port(), 900).has_value());
}

TEST(LinuxTCPHandshakeProbe, ASlowResolverUsesUpTheTimeOutInsteadOfStallingTheCaller) {
    LoopbackSocket listener(true);
    auto lookups = std::make_shared<std::atomic<int>>(0);
    LinuxTCPHandshakeProbe probe([lookups](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
        ++*lookups;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return ::getaddrinfo("127.0.0.1", service, hints, out);
    });
    auto start = Clock::now();
    EXPECT_FALSE(probe.measureMs("slow.test", listener.port(), 300).has_value());
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(290));
    EXPECT_LT(waited, std::chrono::milliseconds(800));

    // While that lookup is still running, another one is not started.
    start = Clock::now();
    EXPECT_FALSE(probe.measureMs("slow.test", listener.port(), 300).has_value());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(lookups->load(), 1);

    // A numeric target needs no lookup and still works meanwhile.
    EXPECT_TRUE(probe.measureMs("127.0.0.1", listener.port(), 900).has_value());
}

}  // namespace
}  // namespace vexo::platform
