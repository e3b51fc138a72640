/*
 * Paints one table entry, its optional shared base first and then its steps, and finds an
 * identity's entry by a linear scan in which the first match wins.
 */
#include "VexoKit/Design/Emblems/VexoEmblemDrawing.hpp"

#include <QPainter>

namespace vexo {

void VexoEmblemDrawing::draw(QPainter& painter, const VexoEmblemTone& tone) const {
    if (shared != nullptr) {
        // The save and restore keep the base's painter changes from reaching the steps.
        painter.save();
        shared(painter, tone);
        painter.restore();
    }
    VexoEmblemPrimitive::draw(painter, tone, steps);
}

bool VexoEmblemDrawing::drawFrom(std::span<const VexoEmblemDrawing> table, VexoAppIdentity identity,
                                 QPainter& painter, const VexoEmblemTone& tone) {
    for (const auto& drawing : table) {
        if (drawing.identity != identity) continue;
        drawing.draw(painter, tone);
        return true;
    }
    return false;
}

}  // namespace vexo
