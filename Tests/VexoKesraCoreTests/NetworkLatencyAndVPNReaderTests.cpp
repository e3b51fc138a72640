/*
 * Tests the reader that probes a target host for TCP handshake latency and also reports the local
 * address, tunnel interfaces and name servers. Each test builds a LatencyFixture, which wires fake
 * interface and probe sources and a hand-moved clock into the reader. Results queued on the fake
 * probe are used one per probe, and the fake records each call made. Calls to sample take the
 * host, whether probing is on, and the throttle interval in seconds. The reader caches one target
 * with its own result history, and name servers come from the "network" fixture tree.
 */
#include <gtest/gtest.h>
#include <net/if.h>

#include <chrono>
#include <memory>

#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"
#include "Platform/TCPHandshakeProbe/FakeTCPHandshakeProbe.hpp"
#include "Support/FixtureTrees.hpp"
#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Readers/NetworkLatencyAndVPNReader.hpp"
#include "VexoKesraCoreTests/NetworkInterfaceEntries.hpp"

namespace vexo {
namespace {

using platform::FakeNetworkInterfaceSource;
using platform::FakeTCPHandshakeProbe;

// The reader's clock lambda captures this, so a LatencyFixture must stay where it was built: a
// copy's reader would still read the original's now. Members initialise in declaration order, so
// now is set before reader is built.
struct LatencyFixture {
    std::shared_ptr<FakeNetworkInterfaceSource> interfaces = std::make_shared<FakeNetworkInterfaceSource>();
    std::shared_ptr<FakeTCPHandshakeProbe> probe = std::make_shared<FakeTCPHandshakeProbe>();
    // The clock moves only through advance, so every elapsed time the reader sees is set by the
    // test.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    NetworkLatencyAndVPNReader reader{interfaces, probe, test::fixtureRoot("network"), [this] { return now; }};

    void advance(double seconds) {
        // The double is cast to the clock's own duration. ThrottlesPerTarget relies on this to
        // step to just under its 5 s boundary and then onto it.
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
    /// Probes once per call, with no throttle, answering `result`.
    NetworkLatencySnapshot probeOnce(std::optional<double> result, const std::string& host = "127.0.0.1") {
        // The result is queued before sampling so that this call's probe uses it. An interval of 0
        // means every call probes.
        probe->results.push_back(result);
        return reader.sample(host, true, 0);
    }
};

// sanitizeHost trims ASCII and Unicode whitespace at both ends and keeps case and colons. It falls
// back to the default target for inner spaces, slashes, underscores, non-ASCII letters, empty or
// blank input, or more than 128 characters: 128 'a' pass and 129 fall back.
TEST(NetworkLatencyAndVPNReader, SanitizesTheTarget) {
    const std::string fallback(defaultProbeTarget);
    struct Case {
        std::string in;
        std::string out;
    };
    for (const auto& c : {
             Case{"  example.test\n", "example.test"},
             Case{"\t127.0.0.1 \r\n", "127.0.0.1"},
             Case{"Host-1.Example.TEST", "Host-1.Example.TEST"},  // no case folding
             Case{"fe80::1", "fe80::1"},
             Case{"\xC2\xA0router.lan\xE2\x80\x83", "router.lan"},  // Unicode spaces around it
             Case{"exa mple.test", fallback},
             Case{"example.test/path", fallback},
             Case{"my_host", fallback},
             Case{"r\xC3\xA9seau.test", fallback},
             Case{"", fallback},
             Case{" \n ", fallback},
             Case{std::string(128, 'a'), std::string(128, 'a')},
             Case{std::string(129, 'a'), fallback},
         }) {
        EXPECT_EQ(NetworkLatencyAndVPNReader::sanitizeHost(c.in), c.out) << c.in;
    }
}

TEST(NetworkLatencyAndVPNReader, ThrottlesPerTarget) {
    LatencyFixture f;
    f.probe->results = {12.5, 30.0, 40.0};
    // The host is trimmed before it is probed and cached. The probe goes to port 443 with a 900 ms
    // timeout.
    const auto first = f.reader.sample(" 127.0.0.1 ", true, 5);
    EXPECT_EQ(first.targetHost, "127.0.0.1");
    EXPECT_TRUE(first.isReachable);
    ASSERT_EQ(f.probe->calls.size(), 1u);
    EXPECT_EQ(f.probe->calls[0].host, "127.0.0.1");
    EXPECT_EQ(f.probe->calls[0].port, 443);
    EXPECT_EQ(f.probe->calls[0].timeoutMs, 900);

    // The same target 2 s later: the cached snapshot, no probe.
    f.advance(2);
    // 2 s is inside the 5 s interval and the target matches the cached one, so the very same
    // snapshot comes back and the probe count stays at 1.
    EXPECT_EQ(f.reader.sample("127.0.0.1", true, 5), first);
    EXPECT_EQ(f.probe->calls.size(), 1u);

    // Another target at once: probed, with a history of its own.
    const auto other = f.reader.sample("localhost", true, 5);
    EXPECT_EQ(f.probe->calls.size(), 2u);
    EXPECT_EQ(other.targetHost, "localhost");
    // This history holds only 30.0, the second queued result, because each target keeps its own
    // history.
    EXPECT_EQ(other.recentLatencyMs, std::vector<double>{30.0});

    // Back to the first target: it is no longer the cached one, so it is probed at once, afresh.
    const auto back = f.reader.sample("127.0.0.1", true, 5);
    EXPECT_EQ(f.probe->calls.size(), 3u);
    EXPECT_EQ(back.recentLatencyMs, std::vector<double>{40.0});

    // And 5 s after that it is due again.
    f.advance(4.9);
    // 4.9 s after the last probe is still inside the 5 s interval, so no probe runs. Another 0.1 s
    // reaches 5 s, and the fourth probe runs.
    f.reader.sample("127.0.0.1", true, 5);
    EXPECT_EQ(f.probe->calls.size(), 3u);
    f.advance(0.1);
    f.reader.sample("127.0.0.1", true, 5);
    EXPECT_EQ(f.probe->calls.size(), 4u);
}

TEST(NetworkLatencyAndVPNReader, KeepsTheLast24ResultsOfOneTarget) {
    LatencyFixture f;
    NetworkLatencySnapshot s;
    // i = 0, 4, 8, 12, 16, 20 give losses and the other 18 give 10 + i. The oldest success is
    // therefore 11, and loss is 6 of 24 = 25 %.
    for (int i = 0; i < 24; ++i) s = f.probeOnce(i % 4 == 0 ? std::nullopt : std::optional<double>(10 + i));
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 25);  // 6 of 24 lost
    EXPECT_EQ(s.recentLatencyMs.size(), 18u);
    EXPECT_EQ(s.recentLatencyMs.front(), 11);

    // A 25th result drops the oldest (a loss): 5 of 24 lost.
    s = f.probeOnce(50);
    // The window stays 24 long. Dropping the i = 0 loss and adding 50 leaves 5 losses in 24, about
    // 20.83 %, and 19 successes.
    EXPECT_NEAR(s.packetLossPercent, 5.0 / 24 * 100, 1e-9);
    EXPECT_EQ(s.recentLatencyMs.size(), 19u);

    // A new target restarts the history with its one result.
    s = f.probeOnce(std::nullopt, "localhost");
    // The localhost history holds a single loss, so loss is 100 %, with no latencies and no last
    // latency.
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 100);
    EXPECT_TRUE(s.recentLatencyMs.empty());
    EXPECT_EQ(s.latencyMs, std::nullopt);
}

TEST(NetworkLatencyAndVPNReader, LatencyJitterAndReachability) {
    LatencyFixture f;
    // Latency is the most recent success. Jitter is the mean absolute difference between
    // consecutive successes, so it needs at least two.
    auto s = f.probeOnce(20);
    EXPECT_EQ(s.latencyMs, 20);
    EXPECT_EQ(s.jitterMs, std::nullopt);  // one success only
    f.probeOnce(30);
    s = f.probeOnce(25);
    EXPECT_DOUBLE_EQ(s.jitterMs.value(), 7.5);  // (10 + 5) / 2
    EXPECT_EQ(s.latencyMs, 25);
    EXPECT_EQ(s.recentLatencyMs, (std::vector<double>{20, 30, 25}));
    EXPECT_TRUE(s.isReachable);
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 0);

    // A lost probe: not reachable, the last success stands, the loss grows.
    s = f.probeOnce(std::nullopt);
    // The loss leaves latency and jitter at the values from the last successes, but it counts in
    // the window: 1 of 4 = 25 %.
    EXPECT_FALSE(s.isReachable);
    EXPECT_EQ(s.latencyMs, 25);
    EXPECT_DOUBLE_EQ(s.jitterMs.value(), 7.5);
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 25);

    // Probing switched off keeps the history: its figures stay, but nothing is reachable now.
    s = f.reader.sample("127.0.0.1", false, 0);
    EXPECT_FALSE(s.isReachable);
    EXPECT_EQ(s.latencyMs, 25);
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 25);
}

// With probing off and no history, loss reads 0 rather than 100. The primary wired address becomes
// localIP, and the tunnel is listed as "name (address)", which makes isVPNActive true.
TEST(NetworkLatencyAndVPNReader, WithoutProbingStillReadsAddressesTunnelsAndNameServers) {
    using Entry = platform::NetworkInterfaceSource::Entry;
    using Kind = platform::NetworkInterfaceSource::Kind;
    LatencyFixture f;
    f.interfaces->next = std::vector<Entry>{testing::inet("eth0", "192.168.1.20", Kind::wiredOrWireless, true),
                                            testing::inet("tun0", "10.8.0.2", Kind::tunnel)};
    const auto s = f.reader.sample("127.0.0.1", false, 5);
    EXPECT_TRUE(f.probe->calls.empty());
    EXPECT_EQ(s.latencyMs, std::nullopt);
    EXPECT_EQ(s.jitterMs, std::nullopt);
    EXPECT_EQ(s.packetLossPercent, 0);
    EXPECT_FALSE(s.isReachable);
    EXPECT_TRUE(s.recentLatencyMs.empty());
    EXPECT_EQ(s.localIP, "192.168.1.20");
    EXPECT_EQ(s.vpnInterfaces, std::vector<std::string>{"tun0 (10.8.0.2)"});
    EXPECT_TRUE(s.isVPNActive());
    // Comments, a bare "nameserver" and a repeated server are skipped; only the first four distinct stay.
    EXPECT_EQ(s.dnsServers, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "fd00::53", "10.0.0.5"}));
}

// Each case gets a fresh fixture so that no state carries over. A primary beats list order unless
// its address is link-local (169.254). Tunnels count only with an address that is neither loopback
// nor link-local; cellular and other kinds never count, and names are sorted. Interfaces that are
// not both up and running, or that are marked loopback, are dropped.
TEST(NetworkLatencyAndVPNReader, PicksTheLocalAddressAndTheTunnels) {
    using Entry = platform::NetworkInterfaceSource::Entry;
    using Kind = platform::NetworkInterfaceSource::Kind;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::optional<std::string> localIP;
        std::vector<std::string> tunnels;
    };
    const std::vector<Case> cases{
        {"the primary wins over an earlier port",
         {testing::inet("eth1", "192.168.5.5", Kind::wiredOrWireless),
          testing::inet("eth0", "192.168.1.20", Kind::wiredOrWireless, true)},
         "192.168.1.20",
         {}},
        {"a link-local primary loses to an ordinary address",
         {testing::inet("eth0", "169.254.3.4", Kind::wiredOrWireless, true),
          testing::inet("wlan0", "10.0.0.7", Kind::wiredOrWireless)},
         "10.0.0.7",
         {}},
        {"otherwise the first port in list order",
         {testing::inet("eth1", "192.168.5.5", Kind::wiredOrWireless),
          testing::inet("wlan0", "10.0.0.7", Kind::wiredOrWireless)},
         "192.168.5.5",
         {}},
        {"only tunnels with an ordinary IPv4 address are listed, sorted",
         {testing::inet("wg0", "10.9.0.1", Kind::tunnel), testing::inet("tun0", "10.8.0.2", Kind::tunnel),
          testing::inet("ipsec0", "127.0.0.2", Kind::tunnel), testing::inet("ppp0", "169.254.9.9", Kind::tunnel),
          testing::inet("wwan0", "100.64.0.9", Kind::cellular), testing::inet("br0", "172.17.0.1", Kind::other)},
         std::nullopt,
         {"tun0 (10.8.0.2)", "wg0 (10.9.0.1)"}},
        {"interfaces that are not running or are loopback are ignored",
         {testing::inet("eth0", "192.168.1.20", Kind::wiredOrWireless, true, IFF_UP),
          testing::inet("tun0", "10.8.0.2", Kind::tunnel, false, testing::kUpAndRunning | IFF_LOOPBACK)},
         std::nullopt,
         {}},
    };
    for (const auto& c : cases) {
        LatencyFixture f;
        f.interfaces->next = c.entries;
        const auto s = f.reader.sample("127.0.0.1", false, 5);
        EXPECT_EQ(s.localIP, c.localIP) << c.what;
        EXPECT_EQ(s.vpnInterfaces, c.tunnels) << c.what;
        // This reader asks the source for addresses only, without link counters.
        EXPECT_FALSE(f.interfaces->lastWithLinkCounters);
    }
}

// Both sources are missing: there is no interface list, and the fixture root holds no name-server
// data. An empty host falls back to the default target. With probing on but nothing queued in the
// fake probe, the one probe is expected to count as lost, giving 100 %.
TEST(NetworkLatencyAndVPNReader, MissingSourcesLeaveTheirFieldsEmpty) {
    auto interfaces = std::make_shared<FakeNetworkInterfaceSource>();
    interfaces->next = std::nullopt;
    NetworkLatencyAndVPNReader reader{interfaces, std::make_shared<FakeTCPHandshakeProbe>(),
                                      test::fixtureRoot("network/missing"),
                                      [] { return std::chrono::steady_clock::now(); }};
    const auto s = reader.sample("", true, 5);
    EXPECT_EQ(s.targetHost, std::string(defaultProbeTarget));
    EXPECT_EQ(s.localIP, std::nullopt);
    EXPECT_TRUE(s.vpnInterfaces.empty());
    EXPECT_TRUE(s.dnsServers.empty());
    EXPECT_DOUBLE_EQ(s.packetLossPercent, 100);
}

}  // namespace
}  // namespace vexo
