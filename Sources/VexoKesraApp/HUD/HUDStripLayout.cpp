/*
 * Builds the vertical strip's node tree from its presenter model. The brand mark comes first, then
 * one ring gauge per model gauge, then the optional fan and power blocks. Everything is stacked in
 * a centred column, padded, and pinned to 76 points wide.
 */
#include "VexoKesraApp/HUD/HUDStripLayout.hpp"

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

HUDNode HUDStripLayout::build(const HUDStripPresenter::Model& model, const HUDLayoutContext& context) {
    std::vector<HUDNode> column;
    column.push_back(HUDPaint::brandMark(15, context.runningApp));
    // Gauges appear in exactly the order the presenter pushed them, each at the same 50-point
    // size.
    for (const auto& gauge : model.gauges) column.push_back(HUDPaint::gauge(gauge, 50, 4));
    // Each block appears only when the presenter set its text, with no placeholder; the fan block
    // pairs an icon with the value, the power block a "PWR" caption.
    if (model.fanText) {
        std::vector<HUDNode> block;
        block.push_back(HUDPaint::symbol(QStringLiteral("fanblades.fill"), 9, VexoGlassTokens::textMuted()));
        block.push_back(
            HUDNode::text(HUDPaint::qt(*model.fanText), HUDPaint::monospaced(10, QFont::Bold), VexoGlassTokens::textPrimary()));
        column.push_back(HUDNode::column(1, HUDNode::Align::center, std::move(block)));
    }
    if (model.powerText) {
        std::vector<HUDNode> block;
        block.push_back(HUDNode::text(QStringLiteral("PWR"), HUDPaint::font(8, QFont::Bold), VexoGlassTokens::textMuted()));
        block.push_back(
            HUDNode::text(HUDPaint::qt(*model.powerText), HUDPaint::monospaced(10, QFont::Bold), VexoGlassTokens::warning()));
        column.push_back(HUDNode::column(1, HUDNode::Align::center, std::move(block)));
    }
    return HUDNode::column(9, HUDNode::Align::center, std::move(column)).padding(12, 11).width(76);
}

}  // namespace vexo
