#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The nine product colour palettes, in their fixed order. Settings store the case's raw
/// value (its name); the colours of each palette belong to the design system.
enum class VexoProductPalette {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan,
};

template <>
struct EnumTraits<VexoProductPalette> {
    static constexpr std::array cases{
        EnumCase<VexoProductPalette>{VexoProductPalette::deepViolet, "deepViolet"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepCrimson, "deepCrimson"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepAmber, "deepAmber"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepEmerald, "deepEmerald"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepCobalt, "deepCobalt"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepIndigo, "deepIndigo"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepAbyss, "deepAbyss"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepCoral, "deepCoral"},
        EnumCase<VexoProductPalette>{VexoProductPalette::deepCyan, "deepCyan"},
    };
};

}  // namespace vexo
