#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// How a catalogue model fits into this machine's memory.
enum class VexoAIRamFit { comfortable, tight, exceeds, cloud };

template <>
struct EnumTraits<VexoAIRamFit> {
    static constexpr std::array cases{
        EnumCase{VexoAIRamFit::comfortable, "comfortable"},
        EnumCase{VexoAIRamFit::tight, "tight"},
        EnumCase{VexoAIRamFit::exceeds, "exceeds"},
        EnumCase{VexoAIRamFit::cloud, "cloud"},
    };
};

}  // namespace vexo
