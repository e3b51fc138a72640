/*
 * Declares the menu-bar drawing styles, their names as text and their display titles.
 */
#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How the menu-bar item is drawn.
enum class TrayDisplayStyle { stackedPro, compactInline, sparklinePro, iconOnly };

template <>
struct EnumTraits<TrayDisplayStyle> {
    // Pairs each style with its text name. Changing a string changes the text form of that style.
    static constexpr std::array cases{
        EnumCase<TrayDisplayStyle>{TrayDisplayStyle::stackedPro, "stackedPro"},
        EnumCase<TrayDisplayStyle>{TrayDisplayStyle::compactInline, "compactInline"},
        EnumCase<TrayDisplayStyle>{TrayDisplayStyle::sparklinePro, "sparklinePro"},
        EnumCase<TrayDisplayStyle>{TrayDisplayStyle::iconOnly, "iconOnly"},
    };
};

std::string_view titleEN(TrayDisplayStyle value);
std::string_view titleTR(TrayDisplayStyle value);

}  // namespace vexo
