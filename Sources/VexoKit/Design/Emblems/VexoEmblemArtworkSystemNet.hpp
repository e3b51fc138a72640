#pragma once

#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// The emblem drawings of positions 43 to 75 (system and network).
struct VexoEmblemArtworkSystemNet {
    /// Draws the identity's emblem into a painter set up for the design space; false, with
    /// nothing drawn, for an identity of another group.
    static bool draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone);
};

}  // namespace vexo
