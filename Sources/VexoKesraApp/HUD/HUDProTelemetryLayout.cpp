/*
 * Builds the pro telemetry panel as a list of sections from top to bottom. The header holds the
 * brand mark, the titles and a thermal badge, and a centred row of gauges follows. Next come
 * optional sparkline tiles and a per-core card, a row of mini tiles, an optional virtual memory
 * card, an optional top-process list and optional pinned sensor tiles. Each optional section is
 * left out when its model field is empty or absent. Card-style sections share sectionCard's look,
 * an 8-radius rounded fill in 5% white; the caller stacks the returned sections.
 */
#include "VexoKesraApp/HUD/HUDProTelemetryLayout.hpp"

#include <QPainter>

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardLayout.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

HUDNode sectionCard(HUDNode content, double padding) {
    // The same padding value is passed for both padding arguments before the rounded background is
    // added.
    return std::move(content).padding(padding, padding).background(HUDPaint::roundedFill(8, whiteWithOpacity(0.05)));
}

HUDNode sparklineTile(const std::string& title, HUDNode sparkline) {
    std::vector<HUDNode> tile;
    tile.push_back(HUDNode::text(HUDPaint::qt(title), HUDPaint::font(9, QFont::DemiBold), VexoGlassTokens::textMuted()));
    tile.push_back(std::move(sparkline));
    return sectionCard(HUDNode::column(3, HUDNode::Align::leading, std::move(tile)), 7);
}

}  // namespace

HUDNode HUDProTelemetryLayout::miniTile(const HUDReading& reading) {
    std::vector<HUDNode> stack;
    stack.push_back(HUDNode::text(HUDPaint::qt(reading.label), HUDPaint::font(8.5, QFont::Bold), VexoGlassTokens::textMuted()));
    stack.push_back(
        HUDNode::text(HUDPaint::qt(reading.value), HUDPaint::monospaced(10.5, QFont::Bold), reading.color).shrink(0.8));
    // The tile fills the width offered with its content at the leading edge, behind a 7-radius
    // rounded 5% white fill.
    return HUDNode::column(2, HUDNode::Align::leading, std::move(stack))
        .padding(7, 7)
        .fillWidth(HUDNode::Align::leading)
        .background(HUDPaint::roundedFill(7, whiteWithOpacity(0.05)));
}

std::vector<HUDNode> HUDProTelemetryLayout::build(const HUDProTelemetryPresenter::Model& model,
                                                  const HUDLayoutContext& context) {
    std::vector<HUDNode> sections;

    // Header with the thermal badge.
    std::vector<HUDNode> titles;
    titles.push_back(HUDNode::text(HUDPaint::qt(model.header.title), HUDPaint::font(11.5, QFont::Bold), VexoGlassTokens::textPrimary()));
    titles.push_back(HUDNode::text(HUDPaint::qt(model.header.chipName), HUDPaint::font(9.5), VexoGlassTokens::textMuted()));
    // The badge fill is the thermal colour at 22% alpha, so the text and its capsule always share
    // one hue.
    QColor badgeFill = model.header.thermalColor;
    badgeFill.setAlphaF(0.22F);
    std::vector<HUDNode> header;
    header.push_back(HUDPaint::brandMark(15, context.runningApp));
    header.push_back(HUDNode::column(0, HUDNode::Align::leading, std::move(titles)));
    // The spacer pushes the thermal badge to the trailing edge of the header row.
    header.push_back(HUDNode::spacer());
    header.push_back(HUDNode::text(HUDPaint::qt(model.header.thermalText), HUDPaint::font(9.5, QFont::Bold), model.header.thermalColor)
                         .padding(7, 2.5)
                         .background(HUDPaint::capsuleFill(badgeFill)));
    sections.push_back(HUDNode::row(8, std::move(header)));

    // Gauges.
    std::vector<HUDNode> gauges;
    // Every gauge is 60 points across with a 5-point ring.
    for (const auto& gauge : model.gauges) gauges.push_back(HUDPaint::gauge(gauge, 60, 5));
    sections.push_back(HUDNode::row(10, std::move(gauges)).fillWidth(HUDNode::Align::center));

    // Sparklines.
    if (model.sparklines) {
        const auto& lines = *model.sparklines;
        std::vector<HUDNode> tiles;
        // Both sparklines take the width offered at 30 points high. CPU is scaled over 0…100 and
        // temperature over 25…105.
        tiles.push_back(sparklineTile(lines.cpuTitle, HUDPaint::sparkline(lines.cpuValues, model.accent, 0, 100, 1.6, 0.28, 30)));
        tiles.push_back(sparklineTile(lines.temperatureTitle, HUDPaint::sparkline(lines.temperatureValues, lines.temperatureColor,
                                                                                  25, 105, 1.6, 0.28, 30)));
        sections.push_back(HUDNode::row(8, std::move(tiles)));
    }

    // Per-core load.
    if (model.perCore) {
        std::vector<HUDNode> line;
        line.push_back(HUDNode::text(HUDPaint::qt(model.perCore->title), HUDPaint::font(9, QFont::DemiBold), VexoGlassTokens::textMuted()));
        line.push_back(HUDNode::spacer());
        line.push_back(HUDNode::text(HUDPaint::qt(model.perCore->loadText), HUDPaint::monospaced(9), VexoGlassTokens::textSecondary()));
        std::vector<HUDNode> block;
        block.push_back(HUDNode::row(8, std::move(line)));
        // The bars use the model accent as the first colour and a fixed RGB colour as the second.
        block.push_back(HUDPaint::perCoreBars(model.perCore->cores, model.accent, QColor(56, 232, 255), 24));
        sections.push_back(sectionCard(HUDNode::column(3, HUDNode::Align::leading, std::move(block)), 7));
    }

    // Mini tiles.
    std::vector<HUDNode> tiles;
    for (const auto& tile : model.miniTiles) tiles.push_back(miniTile(tile));
    sections.push_back(HUDNode::row(6, std::move(tiles)));

    if (model.virtualMemory) sections.push_back(HUDVirtualMemoryCardLayout::build(*model.virtualMemory));

    // Top processes.
    if (model.processes) {
        std::vector<HUDNode> list;
        list.push_back(HUDNode::text(HUDPaint::qt(model.processes->title), HUDPaint::font(9, QFont::Bold), VexoGlassTokens::textMuted()));
        int index = 0;
        for (const auto& row : model.processes->rows) {
            // The process and the icon provider are copied so that the draw closure, which runs
            // later at paint time, holds its own values.
            const TopProcessEntry process = row.process;
            const auto iconFor = context.processIcon;
            std::vector<HUDNode> line;
            line.push_back(HUDNode::box(QSizeF(14, 14), [process, iconFor](QPainter& painter, const QRectF& rect) {
                // Without an icon provider, a terminal symbol the width of the box is drawn
                // instead. A null pixmap draws nothing.
                const QPixmap icon = iconFor ? iconFor(process)
                                             : HUDPaint::symbolPixmap(painter, QStringLiteral("terminal.fill"), rect.width(),
                                                                      VexoGlassTokens::textSecondary());
                if (icon.isNull()) return;
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(rect, icon, QRectF(icon.rect()));
                painter.restore();
            }));
            line.push_back(HUDNode::text(HUDPaint::qt(row.name), HUDPaint::font(10.5, QFont::Medium),
                                         VexoGlassTokens::textPrimary()));
            line.push_back(HUDNode::spacer());
            line.push_back(HUDNode::text(HUDPaint::qt(row.cpuText), HUDPaint::monospaced(10, QFont::DemiBold), row.cpuColor));
            // The memory text sits in a fixed 54-point column aligned to the trailing edge, so the
            // figures line up from row to row.
            line.push_back(HUDNode::text(HUDPaint::qt(row.memoryText), HUDPaint::monospaced(9.5), VexoGlassTokens::textSecondary())
                               .width(54, HUDNode::Align::trailing));
            // Tags count up from processRowTag in model order; for example, the third row gets
            // processRowTag + 2.
            list.push_back(HUDNode::row(6, std::move(line)).tag(HUDLayoutContext::processRowTag + index));
            ++index;
        }
        // The title and the rows share one card with 8-point padding.
        sections.push_back(sectionCard(HUDNode::column(4, HUDNode::Align::leading, std::move(list)), 8));
    }

    // Pinned sensors.
    if (!model.pinnedTiles.empty()) {
        std::vector<HUDNode> pinned;
        // Pinned sensors reuse the mini-tile look, in their own row after everything else.
        for (const auto& tile : model.pinnedTiles) pinned.push_back(miniTile(tile));
        sections.push_back(HUDNode::row(6, std::move(pinned)));
    }
    return sections;
}

}  // namespace vexo
