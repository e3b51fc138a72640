#pragma once

#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// The emblem drawings of positions 0 to 26 (tools for work and text).
struct VexoEmblemArtworkProductivity {
    /// Draws the identity's emblem into a painter set up for the design space; false, with
    /// nothing drawn, for an identity of another group.
    static bool draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone);
};

}  // namespace vexo
