/*
 * Maps a centre frequency in MHz to its channel through a linear offset per band, with 2484 and
 * 5935 MHz as fixed exceptions.
 */
#include "Platform/WiFiClient/WiFiClient.hpp"

namespace vexo::platform {

std::optional<WiFiClient::Channel> WiFiClient::channelForFrequency(int mhz) {
    if (mhz == 2484) return Channel{14, ChannelBand::band2GHz};
    // 2437 MHz gives (2437 - 2407) / 5 = 6; the upper bound leaves 2484 to the line above.
    if (mhz >= 2412 && mhz < 2484) return Channel{(mhz - 2407) / 5, ChannelBand::band2GHz};
    if (mhz >= 4910 && mhz <= 4980) return Channel{(mhz - 4000) / 5, ChannelBand::band5GHz};
    if (mhz >= 5150 && mhz < 5925) return Channel{(mhz - 5000) / 5, ChannelBand::band5GHz};
    if (mhz == 5935) return Channel{2, ChannelBand::band6GHz};
    if (mhz > 5950 && mhz <= 7125) return Channel{(mhz - 5950) / 5, ChannelBand::band6GHz};
    if (mhz >= 58320 && mhz <= 70200) return Channel{(mhz - 56160) / 2160, ChannelBand::unknown};
    return std::nullopt;
}

}  // namespace vexo::platform
