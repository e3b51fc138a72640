#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/SystemThermalState.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// One condensed bucket (a minute in the application) of the 24-hour blackbox. Equality covers
/// every field, `id` included.
struct BlackboxMinuteRecord {
    UUID id{};
    /// End of the bucket: the sample that closed it, or the time of a flush.
    Date timestamp{};
    double avgCPUPercent{};
    double peakCPUPercent{};
    double avgMemoryPercent{};
    std::optional<double> avgTempCelsius{};
    std::optional<double> peakTempCelsius{};
    std::optional<double> maxFanRPM{};
    std::optional<double> avgWatts{};
    std::optional<std::int64_t> batteryPercent{};
    /// True when no sample of the bucket had a battery.
    bool isPluggedIn{};
    SystemThermalState thermalState{};
    std::optional<std::string> topCulpritName{};
    /// Present exactly when `topCulpritName` is.
    std::optional<double> topCulpritCPUPercent{};
    std::optional<std::string> topRAMName{};
    /// Present exactly when `topRAMName` is.
    std::optional<std::int64_t> topRAMBytes{};

    bool operator==(const BlackboxMinuteRecord&) const = default;
};

/// Keys are the field names; absent optionals are left out; the date has no fraction.
template <>
struct JSONCoder<BlackboxMinuteRecord> {
    static Json encode(const BlackboxMinuteRecord& value);
    static BlackboxMinuteRecord decode(const Json& json);
};

}  // namespace vexo
