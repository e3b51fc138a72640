#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One fan in one sample; `id` equals `index`.
struct FanReading {
    std::int64_t id{};
    std::int64_t index{};
    std::string name{};
    double currentRPM{};
    double minRPM{};
    double maxRPM{};
    double targetRPM{};

    /// Position of the current speed in the fan's range, 0...100 (current / max when the range is 1 rpm or less).
    double speedPercent() const;

    bool operator==(const FanReading&) const = default;
};

template <>
struct JSONCoder<FanReading> {
    static Json encode(const FanReading& value);
    static FanReading decode(const Json& json);
};

}  // namespace vexo
