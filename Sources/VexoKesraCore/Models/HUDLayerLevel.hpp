#pragma once

#include <array>
#include <string_view>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The HUD's window layer: above ordinary windows, or on the desktop beneath them.
enum class HUDLayerLevel { alwaysOnTop, desktopWidget };

template <>
struct EnumTraits<HUDLayerLevel> {
    static constexpr std::array cases{
        EnumCase<HUDLayerLevel>{HUDLayerLevel::alwaysOnTop, "alwaysOnTop"},
        EnumCase<HUDLayerLevel>{HUDLayerLevel::desktopWidget, "desktopWidget"},
    };
};

std::string_view titleEN(HUDLayerLevel value);
std::string_view titleTR(HUDLayerLevel value);

}  // namespace vexo
