#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/FanReading.hpp"
#include "VexoKesraCore/Models/SystemThermalState.hpp"
#include "VexoKesraCore/Models/ThermalSensorReading.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The thermal part of one sample: temperatures in degrees Celsius, every sensor and fan read.
struct ThermalSnapshot {
    /// Mean CPU reading, else mean SoC reading.
    std::optional<double> cpuAverageCelsius{};
    /// Largest CPU reading, else largest SoC reading.
    std::optional<double> cpuPeakCelsius{};
    std::optional<double> gpuAverageCelsius{};
    std::optional<double> socAverageCelsius{};
    std::optional<double> ssdCelsius{};
    std::optional<double> batteryCelsius{};
    /// Smallest chassis reading.
    std::optional<double> ambientCelsius{};
    SystemThermalState systemState{};
    /// By category in declaration order, hottest first within one.
    std::vector<ThermalSensorReading> sensors{};
    /// In fan-number order.
    std::vector<FanReading> fans{};

    /// The one temperature shown for the machine: CPU average, else SoC average, else GPU average,
    /// else the first sensor; absent when none of these exists.
    std::optional<double> headlineCelsius() const;
    /// The fastest fan's current speed; absent without fans.
    std::optional<double> maxFanRPM() const;

    /// Stands for a thermal source not read yet: no temperature, `nominal`, no sensors or fans.
    static ThermalSnapshot placeholder();

    bool operator==(const ThermalSnapshot&) const = default;
};

template <>
struct JSONCoder<ThermalSnapshot> {
    static Json encode(const ThermalSnapshot& value);
    static ThermalSnapshot decode(const Json& json);
};

}  // namespace vexo
