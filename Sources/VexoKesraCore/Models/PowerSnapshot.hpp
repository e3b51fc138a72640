#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// Component power readings of one sample, in watts; absent when no source offers a plausible value.
struct PowerSnapshot {
    std::optional<double> systemTotalWatts{};
    std::optional<double> dcInWatts{};
    std::optional<double> socPackageWatts{};
    std::optional<double> cpuWatts{};
    std::optional<double> gpuWatts{};
    /// Signed as the source reports it.
    std::optional<double> batteryPowerWatts{};

    /// The one power figure shown for the machine: system total, DC-in or |battery| when above 0.1 W,
    /// else the SoC package figure as it stands (possibly absent).
    std::optional<double> headlineWatts() const;

    /// Stands for a power source not read yet: every figure absent.
    static PowerSnapshot placeholder();

    bool operator==(const PowerSnapshot&) const = default;
};

template <>
struct JSONCoder<PowerSnapshot> {
    static Json encode(const PowerSnapshot& value);
    static PowerSnapshot decode(const Json& json);
};

}  // namespace vexo
