#pragma once

#include <array>
#include <string_view>

#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Five ready-made HUD looks, each rewriting a chosen subset of the HUD settings.
enum class HUDPreset { developerPro, minimalistTopBar, gpuRenderWatch, macBookNotchWings, ghostMinimal };

template <>
struct EnumTraits<HUDPreset> {
    static constexpr std::array cases{
        EnumCase<HUDPreset>{HUDPreset::developerPro, "developerPro"},
        EnumCase<HUDPreset>{HUDPreset::minimalistTopBar, "minimalistTopBar"},
        EnumCase<HUDPreset>{HUDPreset::gpuRenderWatch, "gpuRenderWatch"},
        EnumCase<HUDPreset>{HUDPreset::macBookNotchWings, "macBookNotchWings"},
        EnumCase<HUDPreset>{HUDPreset::ghostMinimal, "ghostMinimal"},
    };
};

std::string_view titleEN(HUDPreset preset);
std::string_view titleTR(HUDPreset preset);
std::string_view symbolName(HUDPreset preset);

/// A copy of `settings` with the preset applied: always enabled; anchor, layout, theme,
/// opacity, scale, click-through and metrics rewritten; the preset's own flags switched on
/// (developerPro also switches auto-fade off). Every other field keeps its value.
HUDSettings apply(HUDPreset preset, HUDSettings settings);

}  // namespace vexo
