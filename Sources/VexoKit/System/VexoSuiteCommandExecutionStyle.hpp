#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How the command bus delivers a command kind: to the target's tool or its running process
/// without a window, as an overlay or small window that never takes the front, or by opening a
/// window (the only style that may bring the target to the front).
enum class VexoSuiteCommandExecutionStyle { headlessFeature, overlayOrMiniUI, openUI };

template <>
struct EnumTraits<VexoSuiteCommandExecutionStyle> {
    static constexpr std::array cases{
        EnumCase<VexoSuiteCommandExecutionStyle>{VexoSuiteCommandExecutionStyle::headlessFeature, "headlessFeature"},
        EnumCase<VexoSuiteCommandExecutionStyle>{VexoSuiteCommandExecutionStyle::overlayOrMiniUI, "overlayOrMiniUI"},
        EnumCase<VexoSuiteCommandExecutionStyle>{VexoSuiteCommandExecutionStyle::openUI, "openUI"},
    };
};

}  // namespace vexo
