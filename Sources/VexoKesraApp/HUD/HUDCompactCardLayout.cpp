/*
 * Turns a compact-card model into HUD nodes, one section per vector entry. The header and the
 * gauge row are always produced. The trend row comes only when the model carries a trend, and the
 * metric list only when it has a virtual-memory card or rows. `metricRow` gives each list line the
 * same symbol, label and value frame, so the pinned-sensor rows look like the built-in ones.
 */
#include "VexoKesraApp/HUD/HUDCompactCardLayout.hpp"

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardLayout.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

HUDNode HUDCompactCardLayout::metricRow(const HUDCompactCardPresenter::MetricRow& row) {
    std::vector<HUDNode> content;
    // Layout order is symbol, muted label, spacer, then value. The spacer pushes the monospaced
    // value against the row's right edge.
    content.push_back(HUDPaint::symbol(HUDPaint::qt(row.symbol), 9.5, row.accent, 13.0));
    content.push_back(HUDNode::text(HUDPaint::qt(row.label), HUDPaint::font(9.5, QFont::Bold), VexoGlassTokens::textMuted()));
    content.push_back(HUDNode::spacer());
    content.push_back(
        HUDNode::text(HUDPaint::qt(row.value), HUDPaint::monospaced(10.5, QFont::DemiBold), VexoGlassTokens::textPrimary()));
    return HUDNode::row(6, std::move(content)).padding(7, 3.5).background(HUDPaint::roundedFill(6, whiteWithOpacity(0.05)));
}

std::vector<HUDNode> HUDCompactCardLayout::build(const HUDCompactCardPresenter::Model& model, const HUDLayoutContext& context) {
    std::vector<HUDNode> sections;

    // Header.
    std::vector<HUDNode> header;
    // The brand mark is drawn from `context.runningApp`, so the header depends on the layout
    // context as well as the model.
    header.push_back(HUDPaint::brandMark(13, context.runningApp));
    header.push_back(HUDNode::text(QStringLiteral("VexoKesra"), HUDPaint::font(11, QFont::Bold), VexoGlassTokens::textPrimary()));
    header.push_back(HUDPaint::circle(6, model.header.thermalDot));
    header.push_back(HUDNode::spacer());
    // The lock symbol appears only while the position is locked. The power badge appears only when
    // the presenter produced one.
    if (model.header.showsLock) header.push_back(HUDPaint::symbol(QStringLiteral("lock.fill"), 9, VexoGlassTokens::textMuted()));
    if (model.header.powerBadge) {
        header.push_back(HUDNode::text(HUDPaint::qt(*model.header.powerBadge), HUDPaint::monospaced(10, QFont::DemiBold),
                                       VexoGlassTokens::warning())
                             .padding(5, 1.5)
                             .background(HUDPaint::capsuleFill(whiteWithOpacity(0.08))));
    }
    // This tag lets the window symbol be found by `HUDLayoutContext::openStudioTag` among the
    // built nodes.
    header.push_back(HUDPaint::symbol(QStringLiteral("macwindow"), 10, VexoGlassTokens::textSecondary())
                         .tag(HUDLayoutContext::openStudioTag));
    sections.push_back(HUDNode::row(6, std::move(header)));

    // Gauges, centred across the card.
    std::vector<HUDNode> gauges;
    // The gauge row is pushed even when the model has no gauges, which leaves an empty centred
    // row.
    for (const auto& gauge : model.gauges) gauges.push_back(HUDPaint::gauge(gauge, 54, 4.5));
    sections.push_back(HUDNode::row(10, std::move(gauges)).fillWidth(HUDNode::Align::center));

    // Trend row.
    if (model.trend) {
        // The label and the cluster text share one row. Without a cluster text, the spacer leaves
        // "CPU" alone at the leading edge.
        const auto& trend = *model.trend;
        std::vector<HUDNode> line;
        line.push_back(HUDNode::text(QStringLiteral("CPU"), HUDPaint::font(8.5, QFont::Bold), VexoGlassTokens::textMuted()));
        line.push_back(HUDNode::spacer());
        if (trend.clusterText) {
            line.push_back(
                HUDNode::text(HUDPaint::qt(*trend.clusterText), HUDPaint::monospaced(8.5), VexoGlassTokens::textSecondary()));
        }
        std::vector<HUDNode> cpuTile;
        cpuTile.push_back(HUDNode::row(8, std::move(line)));
        cpuTile.push_back(HUDPaint::sparkline(trend.cpuValues, model.accent, 0, 100, 1.4, 0.28, 22));
        std::vector<HUDNode> tiles;
        tiles.push_back(HUDNode::column(2, HUDNode::Align::leading, std::move(cpuTile))
                            .padding(6, 6)
                            .background(HUDPaint::roundedFill(7, whiteWithOpacity(0.05))));
        // The cores tile sits beside the CPU tile only when the model carries per-core data.
        // Otherwise the trend row holds one tile.
        if (trend.cores) {
            std::vector<HUDNode> coresTile;
            coresTile.push_back(
                HUDNode::text(HUDPaint::qt(trend.coresTitle), HUDPaint::font(8.5, QFont::Bold), VexoGlassTokens::textMuted()));
            // The literal is the same sRGB value as `HUDColorRules::cyan()`.
            coresTile.push_back(HUDPaint::perCoreBars(*trend.cores, model.accent, QColor(56, 232, 255), 22));
            tiles.push_back(HUDNode::column(2, HUDNode::Align::leading, std::move(coresTile))
                                .padding(6, 6)
                                .background(HUDPaint::roundedFill(7, whiteWithOpacity(0.05))));
        }
        sections.push_back(HUDNode::row(8, std::move(tiles)));
    }

    // Metric rows.
    std::vector<HUDNode> rows;
    // The virtual-memory card goes in first so it heads the list, ahead of every metric row.
    if (model.virtualMemory) rows.push_back(HUDVirtualMemoryCardLayout::build(*model.virtualMemory));
    for (const auto& row : model.rows) rows.push_back(metricRow(row));
    // With no virtual-memory card and no rows, no list section is added. The card then has two or
    // three sections.
    if (!rows.empty()) sections.push_back(HUDNode::column(4, HUDNode::Align::center, std::move(rows)));
    return sections;
}

}  // namespace vexo
