#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The primary NVMe drive's model name and the health-log figures this system uses.
struct NVMeSmartSnapshot {
    bool isAvailable{};
    std::string modelName{};
    /// The log's critical-warning bits; 0 means no warning.
    std::uint8_t criticalWarning{};
    std::int64_t percentageUsed{};
    std::int64_t availableSparePercent{};
    std::int64_t availableSpareThreshold{};
    /// 0 when the drive reports no usable temperature.
    std::int64_t temperatureCelsius{};
    double totalBytesRead{};
    double totalBytesWritten{};
    std::uint64_t powerCycles{};
    std::uint64_t powerOnHours{};
    std::uint64_t unsafeShutdowns{};
    std::uint64_t mediaErrors{};

    /// 100 minus the life used, clamped to 0...100.
    std::int64_t healthPercent() const;
    /// Lifetime traffic in decimal terabytes.
    double terabytesRead() const { return totalBytesRead / 1e12; }
    double terabytesWritten() const { return totalBytesWritten / 1e12; }

    /// The form used wherever no health log could be read: not available, 100 % spare, threshold 10 %.
    static NVMeSmartSnapshot unavailable();

    bool operator==(const NVMeSmartSnapshot&) const = default;
};

template <>
struct JSONCoder<NVMeSmartSnapshot> {
    static Json encode(const NVMeSmartSnapshot& value);
    static NVMeSmartSnapshot decode(const Json& json);
};

}  // namespace vexo
