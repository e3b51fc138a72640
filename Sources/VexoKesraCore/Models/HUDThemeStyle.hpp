/*
 * Declares the three HUD glass themes, the EnumTraits table pairing each theme with its string
 * name, and the two title lookups.
 */
#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The HUD's glass theme.
enum class HUDThemeStyle { tintrelle, obsidianGlass, crystalFrost };

template <>
struct EnumTraits<HUDThemeStyle> {
    // One entry per enumerator, in declaration order, each named as spelled in code.
    static constexpr std::array cases{
        EnumCase<HUDThemeStyle>{HUDThemeStyle::tintrelle, "tintrelle"},
        EnumCase<HUDThemeStyle>{HUDThemeStyle::obsidianGlass, "obsidianGlass"},
        EnumCase<HUDThemeStyle>{HUDThemeStyle::crystalFrost, "crystalFrost"},
    };
};

std::string_view titleEN(HUDThemeStyle value);
std::string_view titleTR(HUDThemeStyle value);

}  // namespace vexo
