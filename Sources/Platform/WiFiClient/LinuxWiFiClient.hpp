#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Support/SysRoot.hpp"
#include "Platform/WiFiClient/WiFiClient.hpp"

namespace vexo::platform {

/// Wi-Fi through nl80211 (generic netlink): the first station interface (else the first wireless
/// interface) with its frequency, the signal and transmit rate of its access point and the noise of
/// the channel in use. When nl80211 cannot be reached, /proc/net/wireless (signal and noise only)
/// and then the `wireless` folders of /sys/class/net under the root name the interface.
class LinuxWiFiClient : public WiFiClient {
public:
    explicit LinuxWiFiClient(SysRoot root = SysRoot("/"), bool useNetlink = true);

    std::optional<Interface> defaultInterface() override;

    /// What one nl80211 answer contributes. Each parser takes the attributes that follow the
    /// generic-netlink header of one message.
    struct InterfaceAttributes {
        unsigned ifindex = 0;
        std::string name;
        unsigned type = 0;  ///< nl80211_iftype
        std::optional<int> frequencyMHz;
    };
    static std::optional<InterfaceAttributes> parseInterface(const void* attributes, std::size_t length);

    struct StationAttributes {
        std::optional<int> signalDbm;
        std::optional<double> txRateMbps;
    };
    static std::optional<StationAttributes> parseStation(const void* attributes, std::size_t length);

    /// The noise of a survey entry when that entry is the channel in use.
    static std::optional<int> parseSurveyNoiseInUse(const void* attributes, std::size_t length);

    /// The first interface listed in a /proc/net/wireless text, with its signal and noise in dBm.
    static std::optional<Interface> parseProcNetWireless(std::string_view text);

private:
    std::optional<Interface> readFallback() const;

    SysRoot root_;
    bool useNetlink_;
};

}  // namespace vexo::platform
