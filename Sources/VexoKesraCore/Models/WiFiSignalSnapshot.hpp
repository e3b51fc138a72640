#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The Wi-Fi link: signal, noise, transmit rate, channel and band.
struct WiFiSignalSnapshot {
    bool isConnected{};
    std::string interfaceName{};
    /// Negative when measured, 0 when not reported.
    std::int64_t rssiDbm{};
    /// Negative when measured, 0 when not reported.
    std::int64_t noiseDbm{};
    double txRateMbps{};
    std::int64_t channel{};
    /// "2.4 GHz", "5 GHz", "6 GHz" or empty.
    std::string bandLabel{};

    /// Signal-to-noise ratio in dB when connected with both figures measured, never negative; else 0.
    std::int64_t snrDb() const;
    /// Signal quality 0...100, linear from -90 dBm (0) to -35 dBm (100); 0 when not connected or not measured.
    std::int64_t signalQualityPercent() const;

    /// Stands for a Wi-Fi source not read yet: disconnected "en0", every figure 0, no band.
    static WiFiSignalSnapshot placeholder();

    bool operator==(const WiFiSignalSnapshot&) const = default;
};

template <>
struct JSONCoder<WiFiSignalSnapshot> {
    static Json encode(const WiFiSignalSnapshot& value);
    static WiFiSignalSnapshot decode(const Json& json);
};

}  // namespace vexo
