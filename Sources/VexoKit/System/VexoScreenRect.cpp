/*
 * Builds and serializes window frames: make raises a negative size to zero, while the JSON coder
 * writes and reads all four numbers exactly as they are.
 */
#include "VexoKit/System/VexoScreenRect.hpp"

#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

VexoScreenRect VexoScreenRect::make(double x, double y, double width, double height) {
    // A width of -5 becomes 0; x and y are kept even when negative.
    return {x, y, VexoSuiteLimits::atLeast(width, 0), VexoSuiteLimits::atLeast(height, 0)};
}

Json JSONCoder<VexoScreenRect>::encode(const VexoScreenRect& v) {
    return JSONObjectWriter().field("x", v.x).field("y", v.y).field("width", v.width).field("height", v.height).take();
}

VexoScreenRect JSONCoder<VexoScreenRect>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Decoding bypasses make, so a negative width from JSON stays negative; a missing key fails
    // the decode.
    return {r.required<double>("x"), r.required<double>("y"), r.required<double>("width"),
            r.required<double>("height")};
}

}  // namespace vexo
