#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>

#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"
#include "Platform/Support/RouteNetlinkSocket.hpp"
#include "Platform/TCPHandshakeProbe/LinuxTCPHandshakeProbe.hpp"
#include "Support/Eventually.hpp"
#include "Support/FixtureTrees.hpp"

namespace vexo::platform {
namespace {

using Kind = NetworkInterfaceSource::Kind;

TEST(LinuxNetworkInterfaceSource, AnswersTheNameRulesFromSysfs) {
    LinuxNetworkInterfaceSource source{test::fixtureRoot("network")};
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
    LinuxNetworkInterfaceSource source{test::fixtureRoot("network")};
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

/// One line per entry of the list as getifaddrs(3) gives it (IPv4 addresses and links only):
/// name, flags, and the address or "link".
std::vector<std::string> listedByGetifaddrs() {
    std::vector<std::string> lines;
    ifaddrs* head = nullptr;
    if (::getifaddrs(&head) != 0) return {"getifaddrs failed"};
    for (const ifaddrs* ifa = head; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_addr == nullptr) continue;
        const int family = ifa->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_PACKET) continue;
        std::string line = std::string(ifa->ifa_name) + " " + std::to_string(ifa->ifa_flags) + " ";
        if (family == AF_INET) {
            char host[NI_MAXHOST] = {};
            ::getnameinfo(ifa->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, NI_NUMERICHOST);
            line += host;
        } else {
            line += "link";
        }
        lines.push_back(line);
    }
    ::freeifaddrs(head);
    return lines;
}

std::vector<std::string> linesOf(const std::vector<NetworkInterfaceSource::Entry>& entries) {
    std::vector<std::string> lines;
    for (const auto& entry : entries) {
        lines.push_back(entry.name + " " + std::to_string(entry.flags) + " " +
                        (entry.family == NetworkInterfaceSource::Family::link ? "link" : entry.address.value_or("?")));
    }
    return lines;
}

TEST(LinuxNetworkInterfaceSource, ListsTheInterfacesAsGetifaddrsDoes) {
    // In a network namespace of its own (a child process, so this one keeps its namespace): a
    // tunnel without a link-layer address and a point-to-point peer, a pair of virtual Ethernet
    // ports, one down, with a secondary address under a label of its own.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        if (::unshare(CLONE_NEWNET) != 0) {
            report = "skip: no network namespace of our own";
        } else if (std::system("ip link set lo up && ip tuntap add tun7 mode tun && ip link set tun7 up && "
                               "ip addr add 10.20.0.1 peer 10.20.0.2 dev tun7 && "
                               "ip link add veth0 type veth peer name veth1 && ip link set veth0 up && "
                               "ip addr add 10.11.12.13/24 dev veth0 && "
                               "ip addr add 10.11.12.14/24 label veth0:1 dev veth0 && "
                               "ip addr add 192.168.77.1/24 dev veth1 2>/dev/null") != 0) {
            report = "skip: the interfaces could not be made (ip, tun or veth missing)";
        } else {
            LinuxNetworkInterfaceSource source;
            const auto entries = source.list(false);
            std::ostringstream out;
            out << "ok\n";
            for (const auto& line : listedByGetifaddrs()) out << line << "\n";
            out << "--\n";
            if (entries) {
                for (const auto& line : linesOf(*entries)) out << line << "\n";
            }
            report = out.str();
        }
        [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (report.starts_with("skip: ")) GTEST_SKIP() << report.substr(6);
    ASSERT_TRUE(report.starts_with("ok\n")) << report;
    std::istringstream in(report.substr(3));
    std::vector<std::string> expected;
    std::vector<std::string> listed;
    bool second = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "--") {
            second = true;
        } else {
            (second ? listed : expected).push_back(line);
        }
    }
    EXPECT_EQ(listed, expected);
    // What makes this namespace worth the test: an address under its label, a tunnel listed by its
    // address only.
    const auto listedAs = [&listed](std::string_view name, std::string_view address) {
        return std::count_if(listed.begin(), listed.end(), [&](const std::string& line) {
            return line.starts_with(std::string(name) + " ") && line.ends_with(" " + std::string(address));
        });
    };
    EXPECT_EQ(listedAs("veth0:1", "10.11.12.14"), 1);
    EXPECT_EQ(listedAs("tun7", "10.20.0.1"), 1);
    EXPECT_EQ(listedAs("tun7", "link"), 0);
}

TEST(RouteNetlinkSocket, KeepsOneSocketAndOpensANewOneAfterAFailure) {
    RouteNetlinkSocket netlink;
    EXPECT_EQ(netlink.descriptor(), -1);
    ifinfomsg request{};
    request.ifi_family = AF_UNSPEC;
    const std::string_view body(reinterpret_cast<const char*>(&request), sizeof request);
    int links = 0;
    const auto count = [&links](const RouteNetlinkSocket::Message& message) {
        if (message.type == RTM_NEWLINK) ++links;
    };
    ASSERT_TRUE(netlink.dump(RTM_GETLINK, body, count));
    EXPECT_GE(links, 1);  // loopback at least
    const int kept = netlink.descriptor();
    ASSERT_GE(kept, 0);
    const int first = links;
    links = 0;
    ASSERT_TRUE(netlink.dump(RTM_GETLINK, body, count));
    EXPECT_EQ(links, first);
    EXPECT_EQ(netlink.descriptor(), kept);

    // The socket stops working (here: its descriptor now names /dev/null): that dump fails and
    // the next one opens a new socket.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(null, 0);
    ASSERT_EQ(::dup2(null, kept), kept);
    ::close(null);
    EXPECT_FALSE(netlink.dump(RTM_GETLINK, body, count));
    EXPECT_EQ(netlink.descriptor(), -1);
    links = 0;
    EXPECT_TRUE(netlink.dump(RTM_GETLINK, body, count));
    EXPECT_EQ(links, first);
    EXPECT_GE(netlink.descriptor(), 0);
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
    // The handshake has all the time it may need; what it took lies within the call's own time.
    const auto before = std::chrono::steady_clock::now();
    const auto ms = probe.measureMs("127.0.0.1", listener.port(), 30'000);
    const double callMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    ASSERT_TRUE(ms.has_value());
    EXPECT_GE(*ms, 0.1);
    EXPECT_LE(*ms, std::max(callMs, 0.1));
}

TEST(LinuxTCPHandshakeProbe, ARefusedLoopbackPortIsAFailure) {
    LoopbackSocket unused(false);
    const auto port = unused.port();
    unused.close();
    LinuxTCPHandshakeProbe probe;
    // A refusal ends the probe at once: a probe that waited out its 30 s time-out instead would
    // stand far apart from the bound.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.measureMs("127.0.0.1", port, 30'000).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(LinuxTCPHandshakeProbe, ResolvesHostNamesThroughTheResolver) {
    LoopbackSocket listener(true);
    auto lookups = std::make_shared<std::atomic<int>>(0);
    LinuxTCPHandshakeProbe probe([lookups](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
        ++*lookups;
        return ::getaddrinfo("127.0.0.1", service, hints, out);
    });
    EXPECT_TRUE(probe.measureMs("probe.test", listener.port(), 30'000).has_value());
    EXPECT_TRUE(probe.measureMs("127.0.0.1", listener.port(), 30'000).has_value());  // numeric: no lookup
    EXPECT_EQ(lookups->load(), 1);

    LinuxTCPHandshakeProbe failing([](const char*, const char*, const addrinfo*, addrinfo**) { return EAI_NONAME; });
    EXPECT_FALSE(failing.measureMs("probe.test", listener.port(), 30'000).has_value());
}

/// A resolver that holds every lookup until the test releases it (or 60 s have passed).
struct HeldResolver {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int lookups = 0;
    int finished = 0;

    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    int finishedLookups() {
        std::lock_guard lock(mutex);
        return finished;
    }
};

TEST(LinuxTCPHandshakeProbe, ASlowResolverUsesUpTheTimeOutInsteadOfStallingTheCaller) {
    LoopbackSocket listener(true);
    // Shared with the lookup thread, which outlives the probe.
    auto held = std::make_shared<HeldResolver>();
    LinuxTCPHandshakeProbe probe([held](const char*, const char* service, const addrinfo* hints, addrinfo** out) {
        {
            std::unique_lock lock(held->mutex);
            ++held->lookups;
            held->changed.wait_for(lock, std::chrono::seconds(60), [&] { return held->released; });
        }
        const int status = ::getaddrinfo("127.0.0.1", service, hints, out);
        std::lock_guard lock(held->mutex);
        ++held->finished;
        return status;
    });
    // The probe gives up after its 300 ms time-out, while the lookup is still held: the caller
    // did not wait for it.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.measureMs("slow.test", listener.port(), 300).has_value());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(held->finishedLookups(), 0);

    // While that lookup is still running, another one is not started: the probe fails at once,
    // where waiting out its 30 s time-out would stand far apart from the bound.
    const auto again = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.measureMs("slow.test", listener.port(), 30'000).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(10));
    EXPECT_EQ(held->finishedLookups(), 0);

    // A numeric target needs no lookup and still works meanwhile.
    EXPECT_TRUE(probe.measureMs("127.0.0.1", listener.port(), 30'000).has_value());
    EXPECT_EQ(held->finishedLookups(), 0);

    held->release();
    EXPECT_TRUE(test::eventually([&] { return held->finishedLookups() == 1; }));
    std::lock_guard lock(held->mutex);
    EXPECT_EQ(held->lookups, 1);
}

}  // namespace
}  // namespace vexo::platform
