#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// What VexoKesra tells its siblings about the machine after every sample.
struct VexoKesraLiveStatus {
    Date timestamp;
    std::int32_t senderPID = 0;
    double cpuTotalPercent = 0;
    double gpuTotalPercent = 0;
    double memoryUsedPercent = 0;
    std::int64_t swapUsedBytes = 0;
    std::optional<double> cpuTempCelsius;
    std::optional<double> gpuTempCelsius;
    std::optional<double> socTempCelsius;
    std::optional<std::int64_t> fanMaxRPM;
    std::optional<double> systemWatts;
    std::int64_t healthScore = 0;
    /// "nominal", "fair", "serious" or "critical".
    std::string thermalState;
    std::optional<std::int64_t> nvmeHealthPercent;

    /// The first present of the CPU, SoC and GPU temperatures.
    std::optional<double> headlineTempCelsius() const;
    bool isFresh(Date now, double maxAgeSeconds) const;

    bool operator==(const VexoKesraLiveStatus&) const = default;
};

/// Absent optionals are left out; a non-finite number fails the encoding.
template <>
struct JSONCoder<VexoKesraLiveStatus> {
    static Json encode(const VexoKesraLiveStatus& value);
    static VexoKesraLiveStatus decode(const Json& json);
};

}  // namespace vexo
