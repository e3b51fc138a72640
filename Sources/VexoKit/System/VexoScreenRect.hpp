#pragma once

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

/// A window frame in screen coordinates (origin bottom-left, y up).
struct VexoScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    /// Builds a frame with width and height raised to at least 0 (not a number gives 0).
    /// Decoding keeps the values as written.
    static VexoScreenRect make(double x, double y, double width, double height);

    bool operator==(const VexoScreenRect&) const = default;
};

/// All four keys required.
template <>
struct JSONCoder<VexoScreenRect> {
    static Json encode(const VexoScreenRect& value);
    static VexoScreenRect decode(const Json& json);
};

}  // namespace vexo
