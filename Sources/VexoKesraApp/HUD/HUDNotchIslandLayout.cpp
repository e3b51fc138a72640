/*
 * Turns the notch island's model into one row at the geometry's height. The row holds a left wing,
 * a middle piece and a right wing. The left wing is the brand mark followed by the left-wing
 * readings, and the right wing holds the right-wing readings.
 */
#include "VexoKesraApp/HUD/HUDNotchIslandLayout.hpp"

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKesraApp/HUD/HUDTopBarLayout.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"

namespace vexo {

HUDNode HUDNotchIslandLayout::build(const HUDNotchIslandPresenter::Model& model, const HUDLayoutContext& context) {
    std::vector<HUDNode> left;
    left.push_back(HUDPaint::brandMark(12, context.runningApp));
    for (const auto& reading : model.leftWing) left.push_back(HUDTopBarLayout::item(reading));
    std::vector<HUDNode> right;
    for (const auto& reading : model.rightWing) right.push_back(HUDTopBarLayout::item(reading));

    const auto& geometry = model.geometry;
    // With a housing, the middle is a black box as wide as the gap, covering the housing. Without
    // one, it is a 1×16 divider in 16% white.
    HUDNode middle = geometry.hasNotch
                         ? HUDNode::box(QSizeF(geometry.gapWidth, geometry.height), HUDPaint::rectangleFill(Qt::black))
                         : HUDNode::box(QSizeF(1, 16), HUDPaint::rectangleFill(whiteWithOpacity(0.16)));
    std::vector<HUDNode> island;
    island.push_back(HUDNode::row(9, std::move(left)).padding(12, 0));
    island.push_back(std::move(middle));
    island.push_back(HUDNode::row(9, std::move(right)).padding(12, 0));
    return HUDNode::row(0, std::move(island)).height(geometry.height);
}

}  // namespace vexo
