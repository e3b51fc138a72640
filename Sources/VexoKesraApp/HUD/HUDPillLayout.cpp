/*
 * Lays out the horizontal pill from its model as one padded row. The row begins with the brand
 * mark, followed by each cell as a label over its value. A thin divider goes before every cell
 * that asks for one, and a fixed-size sparkline follows the cell that carries it.
 */
#include "VexoKesraApp/HUD/HUDPillLayout.hpp"

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

HUDNode HUDPillLayout::cell(const HUDReading& reading) {
    std::vector<HUDNode> stack;
    stack.push_back(HUDNode::text(HUDPaint::qt(reading.label), HUDPaint::font(7.5, QFont::Bold), VexoGlassTokens::textMuted()));
    stack.push_back(HUDNode::text(HUDPaint::qt(reading.value), HUDPaint::monospaced(11, QFont::Bold), reading.color));
    return HUDNode::column(0, HUDNode::Align::center, std::move(stack));
}

HUDNode HUDPillLayout::divider() {
    return HUDNode::box(QSizeF(1, 18), HUDPaint::rectangleFill(whiteWithOpacity(0.14)));
}

HUDNode HUDPillLayout::build(const HUDPillPresenter::Model& model, const HUDLayoutContext& context) {
    std::vector<HUDNode> items;
    items.push_back(HUDPaint::brandMark(14, context.runningApp));
    for (const auto& entry : model.cells) {
        if (entry.dividerBefore) items.push_back(divider());
        items.push_back(cell(entry.reading));
        // The sparkline spans 0…100 in the model's accent at 32×18 points, so a percentage maps
        // straight onto its height.
        if (entry.sparkline) items.push_back(HUDPaint::sparkline(*entry.sparkline, model.accent, 0, 100, 1.3, 0.28, 18, 32.0));
    }
    return HUDNode::row(10, std::move(items)).padding(13, 8);
}

}  // namespace vexo
