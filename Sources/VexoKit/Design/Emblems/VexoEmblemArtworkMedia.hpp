#pragma once

#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// The emblem drawings of positions 27 to 42 but 30 (pictures, film, sound, print); the renderer draws vexoAtelier itself.
struct VexoEmblemArtworkMedia {
    /// Draws the identity's emblem into a painter set up for the design space; false, with
    /// nothing drawn, for an identity of another group.
    static bool draw(VexoAppIdentity identity, QPainter& painter, const VexoEmblemTone& tone);
};

}  // namespace vexo
