/*
 * Lists the places a catalogue document can come from and, through EnumTraits, pairs each case
 * with the name text used for it.
 */
#pragma once

#include <array>

#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// Where the current catalogue document came from.
enum class VexoAICatalogOrigin { remote, localCache, bundled };

template <>
struct EnumTraits<VexoAICatalogOrigin> {
    static constexpr std::array cases{
        EnumCase{VexoAICatalogOrigin::remote, "remote"},
        EnumCase{VexoAICatalogOrigin::localCache, "localCache"},
        EnumCase{VexoAICatalogOrigin::bundled, "bundled"},
    };
};

}  // namespace vexo
