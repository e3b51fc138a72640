/*
 * Tests the reader that turns interface byte counters into download and upload rates, session
 * totals, the busiest interface's name and a local address. Each sample call takes a reader time
 * and reads the fake source's next list. The first call sets the baseline and gives zero rates;
 * later calls divide the counter change by the elapsed time. Tests change counters in place
 * through next between calls, and the reader keeps its baseline across calls.
 */
#include <gtest/gtest.h>
#include <net/if.h>

#include <chrono>
#include <memory>

#include "Platform/NetworkInterfaceSource/FakeNetworkInterfaceSource.hpp"
#include "VexoKesraCore/Readers/NetworkTelemetryReader.hpp"
#include "VexoKesraCoreTests/NetworkInterfaceEntries.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::FakeNetworkInterfaceSource;
using Entry = platform::NetworkInterfaceSource::Entry;
using Family = platform::NetworkInterfaceSource::Family;
using Kind = platform::NetworkInterfaceSource::Kind;

// Builds a link-family entry that carries received (in) and sent (out) byte counters but no
// address. Addresses come from separate inet entries with the same name.
Entry link(std::string name, Kind kind, std::uint64_t in, std::uint64_t out, bool primary = false,
           unsigned flags = testing::kUpAndRunning) {
    return Entry{std::move(name),
                 flags,
                 Family::link,
                 std::nullopt,
                 platform::NetworkInterfaceSource::LinkCounters{in, out},
                 kind,
                 primary};
}

// The reader gets only the fake source. Time arrives through each sample call.
struct NetworkFixture {
    std::shared_ptr<FakeNetworkInterfaceSource> source = std::make_shared<FakeNetworkInterfaceSource>();
    NetworkTelemetryReader reader{source};
};

TEST(NetworkTelemetryReader, MeasuresRatesAndSessionTotalsBetweenCalls) {
    NetworkFixture f;
    f.source->next = std::vector<Entry>{link("eth0", Kind::wiredOrWireless, 10'000'000, 5'000'000, true),
                                        testing::inet("eth0", "192.168.1.20", Kind::wiredOrWireless, true)};
    auto s = f.reader.sample(testing::readerSeconds(0));
    // The first call has no previous sample, so rates and session totals are zero. The name and
    // address come from the primary eth0.
    EXPECT_EQ(s, (NetworkSnapshot{0, 0, 0, 0, "eth0", "192.168.1.20"}));
    // Unlike the latency reader, this reader asks the source for link counters.
    EXPECT_TRUE(f.source->lastWithLinkCounters);

    f.source->next->at(0).counters = {{12'000'000, 5'200'000}};
    // Over 2 s: (12,000,000 − 10,000,000) / 2 = 1,000,000 B/s down and (5,200,000 − 5,000,000) / 2
    // = 100,000 B/s up. Session totals are measured from the first call's counters.
    s = f.reader.sample(testing::readerSeconds(2));
    EXPECT_DOUBLE_EQ(s.downloadBytesPerSec, 1'000'000);
    EXPECT_DOUBLE_EQ(s.uploadBytesPerSec, 100'000);
    EXPECT_EQ(s.sessionDownloadBytes, 2'000'000u);
    EXPECT_EQ(s.sessionUploadBytes, 200'000u);

    // 0.03 s later: no rate, but the previous sample moves on, so the next interval is 1 s long.
    f.source->next->at(0).counters = {{12'100'000, 5'200'000}};
    // 0.03 s is too short to give a rate. The session total still moves to 2,100,000, and this
    // call becomes the new baseline.
    s = f.reader.sample(testing::readerSeconds(2.03));
    EXPECT_EQ(s.downloadBytesPerSec, 0);
    EXPECT_EQ(s.sessionDownloadBytes, 2'100'000u);
    f.source->next->at(0).counters = {{12'600'000, 5'200'000}};
    // From 2.03 s to 3.03 s: (12,600,000 − 12,100,000) / 1 = 500,000 B/s. The tolerance covers
    // converting the fractional seconds to clock time.
    EXPECT_NEAR(f.reader.sample(testing::readerSeconds(3.03)).downloadBytesPerSec, 500'000, 0.01);
}

// Busiest means the highest received-plus-sent total among counted interfaces. When no counted
// interface has any traffic, the expected name is "en0", the same name the zero record carries.
// countedLinks is checked through a second sample.
TEST(NetworkTelemetryReader, ChoosesTheBusiestCountedInterface) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* active;
        std::optional<std::string> address;
        std::uint64_t countedLinks;  // interfaces whose bytes count
    };
    // Address choice follows the cases. The active interface's own address wins, and if it has
    // several, the last one listed. Otherwise the primary's address is used, and otherwise a
    // tunnel's. A down interface gives neither bytes nor address. A tie compares totals: eth0 500
    // + 0 equals eth1 250 + 250, and the earlier one wins.
    const std::vector<Case> cases{
        {"highest counters win, with their own address",
         {link("eth0", Kind::wiredOrWireless, 100, 100, true),
          testing::inet("eth0", "192.168.1.2", Kind::wiredOrWireless, true),
          link("wlan0", Kind::wiredOrWireless, 900, 0), testing::inet("wlan0", "10.0.0.7", Kind::wiredOrWireless)},
         "wlan0",
         "10.0.0.7",
         2},
        {"the busiest without an address falls back to the primary's",
         {link("eth0", Kind::wiredOrWireless, 100, 100, true),
          testing::inet("eth0", "192.168.1.2", Kind::wiredOrWireless, true),
          link("wlan0", Kind::wiredOrWireless, 900, 0)},
         "wlan0",
         "192.168.1.2",
         2},
        {"a tie keeps the earlier interface",
         {link("eth0", Kind::wiredOrWireless, 500, 0, true), link("eth1", Kind::wiredOrWireless, 250, 250)},
         "eth0",
         std::nullopt,
         2},
        {"tunnels, bridges and loopback never count; a tunnel's address is the last resort",
         {link("tun0", Kind::tunnel, 9'000'000, 9'000'000), testing::inet("tun0", "10.8.0.2", Kind::tunnel),
          link("br0", Kind::other, 8'000'000, 0),
          link("lo", Kind::other, 7'000'000, 0, false, testing::kUpAndRunning | IFF_LOOPBACK),
          testing::inet("lo", "127.0.0.1", Kind::other, false, testing::kUpAndRunning | IFF_LOOPBACK),
          link("eth0", Kind::wiredOrWireless, 0, 0, true)},
         "en0",
         "10.8.0.2",
         1},
        {"an interface that is down contributes nothing",
         {link("eth0", Kind::wiredOrWireless, 5000, 0, true, 0),
          testing::inet("eth0", "192.168.1.2", Kind::wiredOrWireless, true, 0),
          link("wlan0", Kind::wiredOrWireless, 10, 0)},
         "wlan0",
         std::nullopt,
         1},
        {"a cellular modem alone is counted",
         {link("wwan0", Kind::cellular, 4000, 1000), testing::inet("wwan0", "100.64.0.9", Kind::cellular)},
         "wwan0",
         "100.64.0.9",
         1},
        {"an entry without counters is skipped",
         {Entry{"eth0", testing::kUpAndRunning, Family::link, std::nullopt, std::nullopt, Kind::wiredOrWireless, true},
          testing::inet("eth0", "192.168.1.2", Kind::wiredOrWireless, true)},
         "en0",
         "192.168.1.2",
         0},
        {"several addresses: the last one listed",
         {link("eth0", Kind::wiredOrWireless, 1, 0, true),
          testing::inet("eth0", "192.168.1.2", Kind::wiredOrWireless, true),
          testing::inet("eth0", "192.168.1.3", Kind::wiredOrWireless, true)},
         "eth0",
         "192.168.1.3",
         1},
    };
    for (const auto& c : cases) {
        NetworkFixture f;
        f.source->next = c.entries;
        // Reader time 0 makes this the baseline call for the fresh fixture.
        const auto s = f.reader.sample(testing::readerSeconds(0));
        EXPECT_EQ(s.activeInterface, c.active) << c.what;
        EXPECT_EQ(s.localIPAddress, c.address) << c.what;
        // Add 1000 received bytes to every counted interface: the session total shows which counted.
        for (auto& entry : *f.source->next) {
            // Entries without counters are left unchanged.
            if (entry.counters) entry.counters->receivedBytes += 1000;
        }
        const auto next = f.reader.sample(testing::readerSeconds(1));
        // After 1 s each counted interface has 1000 more bytes, so both the session total and the
        // rate equal countedLinks × 1000.
        EXPECT_EQ(next.sessionDownloadBytes, c.countedLinks * 1000) << c.what;
        EXPECT_DOUBLE_EQ(next.downloadBytesPerSec, static_cast<double>(c.countedLinks * 1000)) << c.what;
    }
}

TEST(NetworkTelemetryReader, ACounterDropGivesZeroNotAHugeRate) {
    NetworkFixture f;
    f.source->next = std::vector<Entry>{link("eth0", Kind::wiredOrWireless, 5'000'000, 1'000'000, true)};
    f.reader.sample(testing::readerSeconds(0));
    // The received total drops below the previous one and the session base; sending goes on.
    f.source->next->at(0).counters = {{1'000, 1'400'000}};
    // Received fell from 5,000,000 to 1,000, so download rate and session download clamp to 0
    // rather than taking the unsigned difference. Upload gives (1,400,000 − 1,000,000) / 2 =
    // 200,000 B/s and a 400,000 session.
    auto s = f.reader.sample(testing::readerSeconds(2));
    EXPECT_EQ(s.downloadBytesPerSec, 0);
    EXPECT_DOUBLE_EQ(s.uploadBytesPerSec, 200'000);
    EXPECT_EQ(s.sessionDownloadBytes, 0u);
    EXPECT_EQ(s.sessionUploadBytes, 400'000u);
    // The next interval measures from the lower total.
    f.source->next->at(0).counters = {{3'001'000, 1'400'000}};
    // The drop made 1,000 the new baseline: (3,001,000 − 1,000) / 1 = 3,000,000 B/s.
    EXPECT_DOUBLE_EQ(f.reader.sample(testing::readerSeconds(3)).downloadBytesPerSec, 3'000'000);
}

TEST(NetworkTelemetryReader, AnUnreadableListGivesTheZeroRecordAndKeepsTheState) {
    NetworkFixture f;
    f.source->next = std::vector<Entry>{link("eth0", Kind::wiredOrWireless, 1'000, 0, true)};
    f.reader.sample(testing::readerSeconds(0));
    for (auto failure :
         {std::optional<std::vector<Entry>>{}, std::optional<std::vector<Entry>>{std::vector<Entry>{}}}) {
        f.source->next = failure;
        // An unreadable list gives the zero record, with the "en0" name and no address, and leaves
        // the baseline from time 0 untouched.
        EXPECT_EQ(f.reader.sample(testing::readerSeconds(1)), (NetworkSnapshot{0, 0, 0, 0, "en0", std::nullopt}));
    }
    f.source->next = std::vector<Entry>{link("eth0", Kind::wiredOrWireless, 5'000, 0, true)};
    // The change runs from 1,000 bytes at time 0 to 5,000 at 4 s: 4,000 bytes over 4 s.
    const auto s = f.reader.sample(testing::readerSeconds(4));
    EXPECT_DOUBLE_EQ(s.downloadBytesPerSec, 1'000);  // over the 4 s since the last good call
    EXPECT_EQ(s.sessionDownloadBytes, 4'000u);
}

}  // namespace
}  // namespace vexo
