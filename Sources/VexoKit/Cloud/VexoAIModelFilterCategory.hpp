#pragma once

#include <array>
#include <string>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The filter chips of the model browser; the raw value is the case name.
enum class VexoAIModelFilterCategory { all, morvane, cloud, local, installed, reasoning, vision };

template <>
struct EnumTraits<VexoAIModelFilterCategory> {
    static constexpr std::array cases{
        EnumCase{VexoAIModelFilterCategory::all, "all"},
        EnumCase{VexoAIModelFilterCategory::morvane, "morvane"},
        EnumCase{VexoAIModelFilterCategory::cloud, "cloud"},
        EnumCase{VexoAIModelFilterCategory::local, "local"},
        EnumCase{VexoAIModelFilterCategory::installed, "installed"},
        EnumCase{VexoAIModelFilterCategory::reasoning, "reasoning"},
        EnumCase{VexoAIModelFilterCategory::vision, "vision"},
    };
};

/// The chip's title in `language`; "Morvane" is the same in every language.
std::string title(VexoAIModelFilterCategory category, VexoLanguage language);

}  // namespace vexo
