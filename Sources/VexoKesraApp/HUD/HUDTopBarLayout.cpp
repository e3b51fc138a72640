/*
 * Lays out the sleek top bar's children. A 5-point row holds the brand mark and the thermal dot,
 * followed by one label-value row per presenter item in model order.
 */
#include "VexoKesraApp/HUD/HUDTopBarLayout.hpp"

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

HUDNode HUDTopBarLayout::item(const HUDReading& reading) {
    std::vector<HUDNode> pair;
    // An empty label is left out, so the row holds just the value; the value is always drawn, in
    // the reading's own colour.
    if (!reading.label.empty()) {
        pair.push_back(HUDNode::text(HUDPaint::qt(reading.label), HUDPaint::font(9.5, QFont::Bold), VexoGlassTokens::textMuted()));
    }
    pair.push_back(HUDNode::text(HUDPaint::qt(reading.value), HUDPaint::monospaced(10.5, QFont::Bold), reading.color));
    return HUDNode::row(3.5, std::move(pair));
}

std::vector<HUDNode> HUDTopBarLayout::build(const HUDTopBarPresenter::Model& model, const HUDLayoutContext& context) {
    std::vector<HUDNode> children;
    std::vector<HUDNode> brand;
    brand.push_back(HUDPaint::brandMark(12, context.runningApp));
    // The thermal dot takes the colour the presenter derived from the system thermal state.
    brand.push_back(HUDPaint::circle(5.5, model.thermalDot));
    children.push_back(HUDNode::row(5, std::move(brand)));
    for (const auto& entry : model.items) children.push_back(item(entry.reading));
    return children;
}

}  // namespace vexo
