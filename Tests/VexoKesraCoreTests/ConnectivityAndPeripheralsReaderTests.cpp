/*
 * Tests how `ConnectivityAndPeripheralsReader` turns fake Wi-Fi and peripheral-battery readings
 * into snapshots. Each source has its own cache keyed on the time passed to the sample call: Wi-Fi
 * is reread after 5 seconds, peripherals after 15. Neither sample call touches the other source.
 * Each fixture builds a fresh reader over shared fakes, which count their calls and return
 * whatever was last placed in `next`.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Platform/PeripheralBatterySource/FakePeripheralBatterySource.hpp"
#include "Platform/WiFiClient/FakeWiFiClient.hpp"
#include "VexoKesraCore/Readers/ConnectivityAndPeripheralsReader.hpp"
#include "VexoKesraCoreTests/ReaderClock.hpp"

namespace vexo {
namespace {

using platform::FakePeripheralBatterySource;
using platform::FakeWiFiClient;
using Band = platform::WiFiClient::ChannelBand;
using Channel = platform::WiFiClient::Channel;
using Interface = platform::WiFiClient::Interface;
using PeripheralService = platform::PeripheralBatterySource::Service;

// The reader shares the fakes with the test, so changing `next` after construction changes what
// the reader sees next.
struct ConnectivityFixture {
    std::shared_ptr<FakeWiFiClient> wifi = std::make_shared<FakeWiFiClient>();
    std::shared_ptr<FakePeripheralBatterySource> peripherals = std::make_shared<FakePeripheralBatterySource>();
    ConnectivityAndPeripheralsReader reader{wifi, peripherals};
};

TEST(ConnectivityAndPeripheralsReader, RereadsWiFiEveryFiveSeconds) {
    ConnectivityFixture f;
    f.wifi->next = Interface{"wlan0", -55, -92, 866.7, Channel{36, Band::band5GHz}};
    const auto first = f.reader.sampleWiFi(testing::readerSeconds(0));
    EXPECT_EQ(first, (WiFiSignalSnapshot{true, "wlan0", -55, -92, 866.7, 36, "5 GHz"}));
    f.wifi->next = Interface{"wlan0", -70, -92, 144, Channel{6, Band::band2GHz}};
    // Only 4 s have passed, so the cached snapshot is returned and the new interface is not read.
    EXPECT_EQ(f.reader.sampleWiFi(testing::readerSeconds(4)), first);
    EXPECT_EQ(f.wifi->calls, 1);
    EXPECT_EQ(f.reader.sampleWiFi(testing::readerSeconds(5)).bandLabel, "2.4 GHz");
    EXPECT_EQ(f.wifi->calls, 2);
    // Peripherals keep their own clock: a Wi-Fi read never scans them.
    EXPECT_EQ(f.peripherals->calls, 0);
}

// The expected flags show when the link counts as connected: a channel alone is enough (RSSI 0 and
// rate 0 still connect on channel 36), and without a channel both a nonzero rate and a nonzero
// RSSI are needed. An unknown band gives an empty label. A missing or empty interface name becomes
// "en0" and never counts as connected. No interface at all gives the placeholder snapshot.
TEST(ConnectivityAndPeripheralsReader, JudgesTheLinkFromRateSignalAndChannel) {
    struct Case {
        std::optional<Interface> interface;
        WiFiSignalSnapshot expected;
    };
    for (const auto& c : {
             Case{Interface{"wlan0", -60, 0, 0, std::nullopt}, {false, "wlan0", -60, 0, 0, 0, ""}},
             Case{Interface{"wlan0", -60, 0, 144, std::nullopt}, {true, "wlan0", -60, 0, 144, 0, ""}},
             Case{Interface{"wlan0", 0, 0, 144, std::nullopt}, {false, "wlan0", 0, 0, 144, 0, ""}},
             Case{Interface{"wlan0", 0, 0, 0, Channel{36, Band::band5GHz}}, {true, "wlan0", 0, 0, 0, 36, "5 GHz"}},
             Case{Interface{"wlan0", -48, -95, 2401, Channel{37, Band::band6GHz}},
                  {true, "wlan0", -48, -95, 2401, 37, "6 GHz"}},
             Case{Interface{"wlan0", -48, -95, 0, Channel{2, Band::unknown}}, {true, "wlan0", -48, -95, 0, 2, ""}},
             Case{Interface{std::nullopt, 0, 0, 0, std::nullopt}, {false, "en0", 0, 0, 0, 0, ""}},
             Case{Interface{"", -50, 0, 0, std::nullopt}, {false, "en0", -50, 0, 0, 0, ""}},
             Case{std::nullopt, WiFiSignalSnapshot::placeholder()},
         }) {
        ConnectivityFixture f;
        f.wifi->next = c.interface;
        const auto s = f.reader.sampleWiFi(testing::readerSeconds(0));
        EXPECT_EQ(s, c.expected) << c.expected.interfaceName << " " << c.expected.channel;
    }
    // The placeholder derives 0 for both SNR and signal quality, so the view never shows figures
    // computed from empty readings.
    ConnectivityFixture none;
    none.wifi->next = std::nullopt;
    const auto s = none.reader.sampleWiFi(testing::readerSeconds(0));
    EXPECT_EQ(s.interfaceName, "en0");
    EXPECT_EQ(s.snrDb(), 0);
    EXPECT_EQ(s.signalQualityPercent(), 0);
}

// Entries are keyed by "name:transport", and the first level seen for a key wins. Names are
// trimmed. Levels outside 0–100 and missing levels are dropped, so neither "Broken Sensor" nor "No
// Level" appears. A blank name with no transport becomes a "Wireless Device" over Bluetooth. The
// result is ordered lowest level first.
TEST(ConnectivityAndPeripheralsReader, ListsPeripheralsOnceEachLowestBatteryFirst) {
    ConnectivityFixture f;
    f.peripherals->next = {
        PeripheralService{80, "Magic Keyboard", "Bluetooth"},
        PeripheralService{20, " Magic Mouse\n", "Bluetooth"},
        PeripheralService{80, "Magic Trackpad", "Bluetooth"},
        PeripheralService{50, "Magic Keyboard", "Bluetooth"},  // the same keyboard seen again: the first level stays
        PeripheralService{101, "Broken Sensor", "USB"},
        PeripheralService{-1, "Broken Sensor", "USB"},
        PeripheralService{std::nullopt, "No Level", "USB"},
        PeripheralService{0, "   ", std::nullopt},
        PeripheralService{45, "Magic Keyboard", "USB"},  // same name over another transport: a device of its own
    };
    const auto list = f.reader.samplePeripherals(testing::readerSeconds(0));
    const std::vector<PeripheralBatteryEntry> expected{
        {"Wireless Device:Bluetooth", "Wireless Device", "Bluetooth", 0},
        {"Magic Mouse:Bluetooth", "Magic Mouse", "Bluetooth", 20},
        {"Magic Keyboard:USB", "Magic Keyboard", "USB", 45},
        {"Magic Keyboard:Bluetooth", "Magic Keyboard", "Bluetooth", 80},
        {"Magic Trackpad:Bluetooth", "Magic Trackpad", "Bluetooth", 80},
    };
    EXPECT_EQ(list, expected);
}

TEST(ConnectivityAndPeripheralsReader, RescansPeripheralsEveryFifteenSeconds) {
    ConnectivityFixture f;
    f.peripherals->next = {PeripheralService{60, "Headset", "Bluetooth"}};
    EXPECT_EQ(f.reader.samplePeripherals(testing::readerSeconds(0)).size(), 1u);
    f.peripherals->next.clear();
    // 14 s after the first scan the cached list is still served, even though the fake now returns
    // nothing.
    EXPECT_EQ(f.reader.samplePeripherals(testing::readerSeconds(14)).size(), 1u);  // cached
    EXPECT_EQ(f.peripherals->calls, 1);
    EXPECT_TRUE(f.reader.samplePeripherals(testing::readerSeconds(15)).empty());
    EXPECT_EQ(f.peripherals->calls, 2);
    // An empty result is cached like any other.
    f.peripherals->next = {PeripheralService{60, "Headset", "Bluetooth"}};
    // The empty scan at 15 s is served until 30 s, so at 29 s the restored headset is not yet
    // seen.
    EXPECT_TRUE(f.reader.samplePeripherals(testing::readerSeconds(29)).empty());
    EXPECT_EQ(f.wifi->calls, 0);
}

}  // namespace
}  // namespace vexo
