#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// The step of a release; the raw value is the case name.
enum class VexoVersionBumpKind { build, patch, minor, major };

template <>
struct EnumTraits<VexoVersionBumpKind> {
    static constexpr std::array cases{
        EnumCase{VexoVersionBumpKind::build, "build"},
        EnumCase{VexoVersionBumpKind::patch, "patch"},
        EnumCase{VexoVersionBumpKind::minor, "minor"},
        EnumCase{VexoVersionBumpKind::major, "major"},
    };
};

}  // namespace vexo
