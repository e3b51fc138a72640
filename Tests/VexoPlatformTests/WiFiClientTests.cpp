/*
 * Checks the frequency-to-channel mapping and the netlink parsers of LinuxWiFiClient on attribute
 * buffers built in memory, then the fallbacks that read fixture trees. The Attributes builder lays
 * out each attribute the way the kernel does. Interface, nested station-rate and survey data can
 * therefore go straight into parseInterface, parseStation and parseSurveyNoiseInUse.
 */
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/WiFiClient/LinuxWiFiClient.hpp"

namespace vexo::platform {
namespace {

using Band = WiFiClient::ChannelBand;
using Channel = WiFiClient::Channel;

// The expected channels follow the band offsets, for example (5180 − 5000) / 5 = 36 and (6115 −
// 5950) / 5 = 33, with 2484 and 5935 as the special cases 14 and 2. 0, 915 and 3000 MHz lie in no
// band.
TEST(WiFiClient, ChannelAndBandFromFrequency) {
    struct Case {
        int mhz;
        std::optional<Channel> channel;
    };
    for (const auto& c : {
             Case{2412, Channel{1, Band::band2GHz}},
             Case{2437, Channel{6, Band::band2GHz}},
             Case{2472, Channel{13, Band::band2GHz}},
             Case{2484, Channel{14, Band::band2GHz}},
             Case{5180, Channel{36, Band::band5GHz}},
             Case{5825, Channel{165, Band::band5GHz}},
             Case{4920, Channel{184, Band::band5GHz}},
             Case{5955, Channel{1, Band::band6GHz}},
             Case{5935, Channel{2, Band::band6GHz}},
             Case{6115, Channel{33, Band::band6GHz}},
             Case{7115, Channel{233, Band::band6GHz}},
             Case{60480, Channel{2, Band::unknown}},  // 60 GHz: a channel, but no band the reader names
             Case{0, std::nullopt},
             Case{915, std::nullopt},
             Case{3000, std::nullopt},
         }) {
        EXPECT_EQ(WiFiClient::channelForFrequency(c.mhz), c.channel) << c.mhz;
    }
}

/// Builds netlink attributes the way the kernel lays them out.
class Attributes {
public:
    // Writes a 2-byte length covering the 4-byte header plus the unpadded payload, then the 2-byte
    // type in host byte order, then the payload.
    Attributes& put(std::uint16_t type, const void* data, std::size_t size) {
        const auto length = static_cast<std::uint16_t>(NLA_HDRLEN + size);
        append(&length, 2);
        append(&type, 2);
        append(data, size);
        // Adding 3 and clearing the two low bits rounds up to a multiple of four, so the text
        // "wlp2s0" with its NUL has length 11 but takes 12 bytes.
        bytes_.resize((bytes_.size() + 3) & ~std::size_t{3}, 0);
        return *this;
    }
    // Copies the raw bytes of v, so T sets the payload width the parser sees: 16 bits, 32 bits or
    // a single signed byte.
    template <class T>
    Attributes& value(std::uint16_t type, T v) {
        return put(type, &v, sizeof v);
    }
    // The terminating NUL is part of the payload.
    Attributes& text(std::uint16_t type, const std::string& s) { return put(type, s.c_str(), s.size() + 1); }
    // A flag is a header with no payload, length 4.
    Attributes& flag(std::uint16_t type) { return put(type, nullptr, 0); }
    Attributes& nested(std::uint16_t type, const Attributes& inner) {
        return put(static_cast<std::uint16_t>(type | NLA_F_NESTED), inner.data(), inner.size());
    }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    void append(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    std::vector<unsigned char> bytes_;
};

// A missing frequency leaves frequencyMHz empty but keeps the interface, while a missing index
// drops the interface. Cutting a to 6 bytes keeps the first header, which declares 8 bytes, so the
// walk stops before any index is read.
TEST(LinuxWiFiClient, ReadsTheInterfaceAnswer) {
    Attributes a;
    a.value<std::uint32_t>(NL80211_ATTR_WIPHY, 0)
        .value<std::uint32_t>(NL80211_ATTR_IFINDEX, 3)
        .text(NL80211_ATTR_IFNAME, "wlp2s0")
        .value<std::uint32_t>(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_STATION)
        .value<std::uint32_t>(NL80211_ATTR_WIPHY_FREQ, 5180);
    const auto info = LinuxWiFiClient::parseInterface(a.data(), a.size());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->ifindex, 3u);
    EXPECT_EQ(info->name, "wlp2s0");
    EXPECT_EQ(info->type, static_cast<unsigned>(NL80211_IFTYPE_STATION));
    EXPECT_EQ(info->frequencyMHz, 5180);

    // Not on a channel (no frequency), and a P2P device without a net device (no index): left out.
    Attributes idle;
    idle.value<std::uint32_t>(NL80211_ATTR_IFINDEX, 4).text(NL80211_ATTR_IFNAME, "wlan1");
    EXPECT_EQ(LinuxWiFiClient::parseInterface(idle.data(), idle.size())->frequencyMHz, std::nullopt);
    Attributes p2p;
    p2p.value<std::uint32_t>(NL80211_ATTR_IFTYPE, NL80211_IFTYPE_P2P_DEVICE);
    EXPECT_FALSE(LinuxWiFiClient::parseInterface(p2p.data(), p2p.size()).has_value());

    // A truncated attribute ends the walk without reading past the buffer.
    EXPECT_FALSE(LinuxWiFiClient::parseInterface(a.data(), 6).has_value());
}

// Rates count in units of 100 kbit/s, so BITRATE32 8667 gives 866.7 Mbps and the 16-bit 540 gives
// 54.0. The rate sits two nestings deep, inside the transmit rate inside the station info.
TEST(LinuxWiFiClient, ReadsSignalAndRateOfTheAccessPoint) {
    Attributes rate;
    rate.value<std::uint16_t>(NL80211_RATE_INFO_BITRATE, 1440).value<std::uint32_t>(NL80211_RATE_INFO_BITRATE32, 8667);
    Attributes info;
    info.value<std::int8_t>(NL80211_STA_INFO_SIGNAL, -61).nested(NL80211_STA_INFO_TX_BITRATE, rate);
    Attributes station;
    station.value<std::uint32_t>(NL80211_ATTR_IFINDEX, 3).nested(NL80211_ATTR_STA_INFO, info);
    const auto parsed = LinuxWiFiClient::parseStation(station.data(), station.size());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->signalDbm, -61);
    EXPECT_DOUBLE_EQ(parsed->txRateMbps.value(), 866.7);  // the 32-bit rate wins

    Attributes legacyRate;
    legacyRate.value<std::uint16_t>(NL80211_RATE_INFO_BITRATE, 540);
    Attributes legacyInfo;
    legacyInfo.nested(NL80211_STA_INFO_TX_BITRATE, legacyRate);
    Attributes legacy;
    legacy.nested(NL80211_ATTR_STA_INFO, legacyInfo);
    const auto old = LinuxWiFiClient::parseStation(legacy.data(), legacy.size());
    // Without a signal attribute, signalDbm stays unset, but the rate is still read.
    EXPECT_EQ(old->signalDbm, std::nullopt);
    EXPECT_DOUBLE_EQ(old->txRateMbps.value(), 54.0);
}

// Only a survey entry flagged in use supplies noise: the 2412 MHz entry has a noise value but no
// flag, so its buffer yields nullopt.
TEST(LinuxWiFiClient, TakesTheNoiseOfTheChannelInUse) {
    Attributes other;
    other.value<std::uint32_t>(NL80211_SURVEY_INFO_FREQUENCY, 2412).value<std::int8_t>(NL80211_SURVEY_INFO_NOISE, -80);
    Attributes inUse;
    inUse.value<std::uint32_t>(NL80211_SURVEY_INFO_FREQUENCY, 5180)
        .value<std::int8_t>(NL80211_SURVEY_INFO_NOISE, -92)
        .flag(NL80211_SURVEY_INFO_IN_USE);
    Attributes a;
    a.nested(NL80211_ATTR_SURVEY_INFO, other);
    Attributes b;
    b.nested(NL80211_ATTR_SURVEY_INFO, inUse);
    EXPECT_EQ(LinuxWiFiClient::parseSurveyNoiseInUse(a.data(), a.size()), std::nullopt);
    EXPECT_EQ(LinuxWiFiClient::parseSurveyNoiseInUse(b.data(), b.size()), -92);
}

TEST(LinuxWiFiClient, FallsBackToProcNetWirelessThenSysfs) {
    const std::string fixtures = VEXO_FIXTURES_DIR;
    // /proc/net/wireless: signal -49 dBm; a noise of -256 means the driver gives none.
    auto wifi = LinuxWiFiClient(SysRoot(fixtures + "/network"), false).defaultInterface();
    ASSERT_TRUE(wifi.has_value());
    EXPECT_EQ(wifi->interfaceName, "wlan0");
    EXPECT_EQ(wifi->rssiValue, -49);
    // The -256 marker becomes 0, and this source gives no rate or channel.
    EXPECT_EQ(wifi->noiseMeasurement, 0);
    EXPECT_EQ(wifi->transmitRate, 0);
    EXPECT_FALSE(wifi->wlanChannel.has_value());

    // Only sysfs knows the interface: its name, nothing measured.
    wifi = LinuxWiFiClient(SysRoot(fixtures + "/wifi-sysfs-only"), false).defaultInterface();
    ASSERT_TRUE(wifi.has_value());
    EXPECT_EQ(wifi->interfaceName, "wlp2s0");
    EXPECT_EQ(wifi->rssiValue, 0);

    // A tree with no wireless interface in any source gives nullopt.
    EXPECT_FALSE(LinuxWiFiClient(SysRoot(fixtures + "/disk-laptop"), false).defaultInterface().has_value());
}

TEST(LinuxWiFiClient, ReadsProcNetWirelessLines) {
    // The two header lines are skipped, and fields ending in a period are read, so link level -40
    // and noise -95 count as dBm.
    const auto dbm = LinuxWiFiClient::parseProcNetWireless(
        "Inter-| sta-|   Quality        |   Discarded packets               | Missed | WE\n"
        " face | tus | link level noise |  nwid  crypt   frag  retry   misc | beacon | 22\n"
        "wlp3s0: 0000   70.  -40.  -95.        0      0      0      0      0        0\n");
    ASSERT_TRUE(dbm.has_value());
    EXPECT_EQ(dbm->interfaceName, "wlp3s0");
    EXPECT_EQ(dbm->rssiValue, -40);
    EXPECT_EQ(dbm->noiseMeasurement, -95);
    // Relative levels (no dBm) are not signal strengths.
    const auto relative = LinuxWiFiClient::parseProcNetWireless("Inter-|\n face |\n wlan0: 0000   70.  60.  0.  0\n");
    // The positive level 60 is not taken as dBm, so both fields read 0.
    EXPECT_EQ(relative->rssiValue, 0);
    EXPECT_EQ(relative->noiseMeasurement, 0);
    // Headers with no interface line give nullopt rather than an empty entry.
    EXPECT_FALSE(LinuxWiFiClient::parseProcNetWireless("Inter-| sta-|\n face | tus |\n").has_value());
}

}  // namespace
}  // namespace vexo::platform
