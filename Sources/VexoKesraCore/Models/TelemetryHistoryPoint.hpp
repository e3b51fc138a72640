#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/UUID.hpp"

namespace vexo {

/// The compact record of one sample kept over time; made only from a snapshot or by decoding.
struct TelemetryHistoryPoint {
    /// New and random for every point.
    UUID id{};
    Date timestamp{};
    double cpuPercent{};
    double pCorePercent{};
    double eCorePercent{};
    double memoryPercent{};
    double gpuPercent{};
    std::optional<double> pCoreMHz{};
    std::optional<double> gpuMHz{};
    std::optional<double> cpuTempCelsius{};
    std::optional<double> gpuTempCelsius{};
    std::optional<double> maxFanRPM{};
    std::optional<double> systemWatts{};
    std::optional<double> gpuWatts{};
    double netDownBytesPerSec{};
    double netUpBytesPerSec{};
    double diskReadBytesPerSec{};
    double diskWriteBytesPerSec{};

    /// Condenses `snapshot` into a new point with a fresh random `id`.
    static TelemetryHistoryPoint fromSnapshot(const SystemKesraSnapshot& snapshot);

    bool operator==(const TelemetryHistoryPoint&) const = default;
};

template <>
struct JSONCoder<TelemetryHistoryPoint> {
    static Json encode(const TelemetryHistoryPoint& value);
    static TelemetryHistoryPoint decode(const Json& json);
};

}  // namespace vexo
