/*
 * Declares the six HUD screen anchors, the EnumTraits table pairing each anchor with its string
 * name, and the two title lookups.
 */
#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Where the HUD sits on its screen.
enum class HUDPositionAnchor { topRight, topLeft, topCenter, bottomRight, bottomLeft, free };

template <>
struct EnumTraits<HUDPositionAnchor> {
    // Lists all six cases in declaration order. Each name is spelled like its enumerator,
    // including free, the one anchor without a fixed corner or edge.
    static constexpr std::array cases{
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::topRight, "topRight"},
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::topLeft, "topLeft"},
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::topCenter, "topCenter"},
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::bottomRight, "bottomRight"},
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::bottomLeft, "bottomLeft"},
        EnumCase<HUDPositionAnchor>{HUDPositionAnchor::free, "free"},
    };
};

// Each title lookup is one switch per language, with an empty title for unknown values.
std::string_view titleEN(HUDPositionAnchor value);
std::string_view titleTR(HUDPositionAnchor value);

}  // namespace vexo
