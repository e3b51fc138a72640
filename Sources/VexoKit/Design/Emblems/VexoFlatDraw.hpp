#pragma once

class QPainter;

namespace vexo {

struct VexoEmblemTone;

/// The shapes several emblems share, drawn into a painter set up for the 100 × 100 design space.
struct VexoFlatDraw {
    /// A screen on a stand.
    static void displayFrame(QPainter& painter, const VexoEmblemTone& tone);
    /// A page with a folded corner.
    static void foldedSheet(QPainter& painter, const VexoEmblemTone& tone);
    /// A shield of two halves with a 2.6-unit gap between them.
    static void splitShield(QPainter& painter, const VexoEmblemTone& tone);
};

}  // namespace vexo
