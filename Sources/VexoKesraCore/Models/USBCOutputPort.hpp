#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One USB-C port supplying power to a device; `id` equals `portIndex`.
struct USBCOutputPort {
    std::int64_t id{};
    std::int64_t portIndex{};
    double voltageVolts{};
    std::int64_t currentMilliAmps{};
    double watts{};
    double filteredWatts{};
    double configuredMaxVolts{};
    std::int64_t configuredMaxCurrentMa{};

    /// A port built from its figures, with `id` set to `portIndex`.
    static USBCOutputPort make(std::int64_t portIndex, double voltageVolts, std::int64_t currentMilliAmps, double watts,
                               double filteredWatts, double configuredMaxVolts, std::int64_t configuredMaxCurrentMa);

    /// A device takes power: at least 0.05 W, or 10 mA or more.
    bool isDrawingPower() const;

    bool operator==(const USBCOutputPort&) const = default;
};

template <>
struct JSONCoder<USBCOutputPort> {
    static Json encode(const USBCOutputPort& value);
    static USBCOutputPort decode(const Json& json);
};

}  // namespace vexo
