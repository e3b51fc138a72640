#pragma once

#include <cstdint>
#include <string>

#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One attached display with its refresh rate and EDR headroom.
struct DisplayRefreshSnapshot {
    /// "ns-" or "cg-" followed by the display number.
    std::string id{};
    std::string displayName{};
    std::int64_t maxRefreshHz{};
    /// 1.0 means standard dynamic range only.
    double currentEDRHeadroom{};
    double potentialEDRHeadroom{};
    bool isBuiltIn{};

    /// 120 Hz or more.
    bool isProMotion() const { return maxRefreshHz > 119; }
    /// Reaches an EDR headroom above 1.05.
    bool supportsHDR() const { return potentialEDRHeadroom > 1.05; }

    bool operator==(const DisplayRefreshSnapshot&) const = default;
};

template <>
struct JSONCoder<DisplayRefreshSnapshot> {
    static Json encode(const DisplayRefreshSnapshot& value);
    static DisplayRefreshSnapshot decode(const Json& json);
};

}  // namespace vexo
