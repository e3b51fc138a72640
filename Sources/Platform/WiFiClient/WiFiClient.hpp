#pragma once

#include <optional>
#include <string>

namespace vexo::platform {

/// The machine's default Wi-Fi interface, read the way the Wi-Fi reader expects: signal and noise
/// in dBm (0 when not measured), the transmit rate in Mbit/s (0 when not known) and the channel
/// with its band when the interface is on one.
class WiFiClient {
public:
    /// Band numbers as the reader knows them: 0 = not reported, 1 = 2.4 GHz, 2 = 5 GHz, 3 = 6 GHz.
    enum class ChannelBand : int { unknown = 0, band2GHz = 1, band5GHz = 2, band6GHz = 3 };

    struct Channel {
        int channelNumber = 0;
        ChannelBand channelBand = ChannelBand::unknown;
        bool operator==(const Channel&) const = default;
    };

    struct Interface {
        std::optional<std::string> interfaceName;
        int rssiValue = 0;
        int noiseMeasurement = 0;
        double transmitRate = 0;
        std::optional<Channel> wlanChannel;
        bool operator==(const Interface&) const = default;
    };

    virtual ~WiFiClient() = default;

    /// The default Wi-Fi interface; no value when the machine has none.
    virtual std::optional<Interface> defaultInterface() = 0;

    /// Channel number and band of a centre frequency in MHz (IEEE 802.11 channel plans for 2.4, 5,
    /// 6 and 60 GHz; 60 GHz channels carry no band). No value for any other frequency.
    static std::optional<Channel> channelForFrequency(int megahertz);
};

}  // namespace vexo::platform
