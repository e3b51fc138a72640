/*
 * Derives a signal-to-noise figure and a 0...100 quality score from a Wi-Fi link snapshot,
 * supplies a disconnected placeholder, and converts snapshots to and from JSON with every key
 * required. Both derived figures return 0 when the link is down or when a dBm value is 0 or above,
 * which counts as unreported.
 */
#include "VexoKesraCore/Models/WiFiSignalSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>
#include <cmath>

namespace vexo {

std::int64_t WiFiSignalSnapshot::snrDb() const {
    if (!isConnected || rssiDbm >= 0 || noiseDbm >= 0) return 0;
    // Example: rssi -60 and noise -90 give 30 dB. If noise sits above signal (rssi -95, noise
    // -90), the result is clamped to 0.
    return std::max<std::int64_t>(0, rssiDbm - noiseDbm);
}

std::int64_t WiFiSignalSnapshot::signalQualityPercent() const {
    if (!isConnected || rssiDbm >= 0) return 0;
    // Example: -60 dBm gives 30 / 55 * 100 = 54.5, which lround makes 55. Anything below -90 goes
    // negative and returns 0, and anything above -35 is capped at 100.
    const double q = (static_cast<double>(rssiDbm) + 90) / 55 * 100;
    if (q < 0) return 0;
    return std::lround(std::min(q, 100.0));
}

// Only the interface name is set; every other field keeps its default member initializer.
WiFiSignalSnapshot WiFiSignalSnapshot::placeholder() {
    WiFiSignalSnapshot out;
    out.interfaceName = "en0";
    return out;
}

Json JSONCoder<WiFiSignalSnapshot>::encode(const WiFiSignalSnapshot& value) {
    return JSONObjectWriter()
        .field("isConnected", value.isConnected)
        .field("interfaceName", value.interfaceName)
        .field("rssiDbm", value.rssiDbm)
        .field("noiseDbm", value.noiseDbm)
        .field("txRateMbps", value.txRateMbps)
        .field("channel", value.channel)
        .field("bandLabel", value.bandLabel)
        .take();
}

WiFiSignalSnapshot JSONCoder<WiFiSignalSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return WiFiSignalSnapshot{
        .isConnected = r.required<bool>("isConnected"),
        .interfaceName = r.required<std::string>("interfaceName"),
        .rssiDbm = r.required<std::int64_t>("rssiDbm"),
        .noiseDbm = r.required<std::int64_t>("noiseDbm"),
        .txRateMbps = r.required<double>("txRateMbps"),
        .channel = r.required<std::int64_t>("channel"),
        .bandLabel = r.required<std::string>("bandLabel"),
    };
}

}  // namespace vexo
