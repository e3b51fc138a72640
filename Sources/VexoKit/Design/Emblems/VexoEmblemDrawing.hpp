#pragma once

#include <span>
#include <vector>

#include "VexoKit/Design/Emblems/VexoEmblemPrimitive.hpp"
#include "VexoKit/System/VexoAppIdentity.hpp"

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// One application's emblem as data: an optional shared shape drawn first, then its steps.
struct VexoEmblemDrawing {
    using SharedShape = void (*)(QPainter&, const VexoEmblemTone&);

    VexoAppIdentity identity;
    SharedShape shared = nullptr;
    std::vector<VexoEmblemPrimitive> steps;

    void draw(QPainter& painter, const VexoEmblemTone& tone) const;

    /// Draws the identity's drawing from the table; false (nothing drawn) when it has none there.
    static bool drawFrom(std::span<const VexoEmblemDrawing> table, VexoAppIdentity identity, QPainter& painter,
                         const VexoEmblemTone& tone);
};

}  // namespace vexo
