/*
 * Builds the virtual-memory card as a leading-aligned column. The header row holds the icon, title
 * and usage value, then comes a custom-painted usage bar, then an optional detail line. All
 * colours derive from the presenter's tint, and the bar's fill fraction and minimum width are
 * handed to paintBar inside a Bar tuple.
 */
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardLayout.hpp"

#include <algorithm>
#include <tuple>

#include <QLinearGradient>
#include <QPainter>

#include "VexoKesraApp/HUD/HUDPaint.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

QColor fadedBy(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

/// The bar's tint, filled share and least filled width.
using Bar = std::tuple<QColor, double, double>;

void paintBar(QPainter& painter, const QRectF& rect, const Bar& bar) {
    const auto& [tint, fraction, minimum] = bar;
    // The translucent white track is painted first across the full rect, rounded by half its
    // height.
    VexoGlassShape::fill(painter, rect, rect.height() / 2, whiteWithOpacity(0.1));
    // The fill is the fraction of the width clamped between the minimum and the full width. On a
    // 200-wide bar, 0.005 gives 1, raised to the minimum 4; a fraction of 1.2 is capped at 200.
    const double width = std::min(rect.width(), std::max(minimum, rect.width() * fraction));
    // Only a zero fraction with a zero minimum reaches here, and then only the track shows.
    if (width <= 0) return;
    const QRectF fill(rect.x(), rect.y(), width, rect.height());
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, fadedBy(tint, 0.55));
    // save and restore keep the antialiasing hint from leaking into later painting on the same
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius uses the smaller side, so a fill narrower than it is tall still forms a rounded
    // pill.
    painter.fillPath(VexoGlassShape::roundedRect(fill, std::min(fill.height(), fill.width()) / 2), gradient);
    painter.restore();
}

}  // namespace

HUDNode HUDVirtualMemoryCardLayout::build(const HUDVirtualMemoryCardPresenter::Model& model) {
    const QColor tint = model.tint;
    std::vector<HUDNode> header;
    header.push_back(HUDPaint::symbol(QStringLiteral("externaldrive.badge.timemachine"), 9.5, tint));
    header.push_back(HUDNode::text(HUDPaint::qt(model.title), HUDPaint::font(8.5, QFont::Bold), tint));
    header.push_back(HUDNode::spacer());
    header.push_back(HUDNode::text(HUDPaint::qt(model.valueText), HUDPaint::monospaced(model.valuePoints, QFont::Bold),
                                   VexoGlassTokens::textPrimary())
                         .shrink(0.8));

    auto bar = HUDNode::flexibleBox(0, 4, HUDDrawing::of(Bar(tint, model.fillFraction, model.minimumFill), paintBar));

    std::vector<HUDNode> card;
    card.push_back(HUDNode::row(5, std::move(header)));
    card.push_back(std::move(bar));
    // The detail line exists only when the presenter built one; it holds swap, the optional area
    // text, a spacer and the optional frozen count.
    if (model.detail) {
        const auto& detail = *model.detail;
        std::vector<HUDNode> line;
        line.push_back(HUDNode::text(HUDPaint::qt(detail.swapText), HUDPaint::monospaced(8.5), VexoGlassTokens::textSecondary()));
        if (detail.areaText) {
            // The presenter picks the elision: middle for sparse-disk names, right otherwise.
            line.push_back(HUDNode::text(HUDPaint::qt(*detail.areaText), HUDPaint::monospaced(8.5), detail.areaColor)
                               .elide(detail.areaTruncatesMiddle ? Qt::ElideMiddle : Qt::ElideRight));
        }
        line.push_back(HUDNode::spacer(0));
        if (detail.frozenText) {
            line.push_back(HUDNode::text(HUDPaint::qt(*detail.frozenText), HUDPaint::monospaced(8.5, QFont::Bold),
                                         VexoGlassTokens::warning()));
        }
        card.push_back(HUDNode::row(6, std::move(line)));
    }
    // The card's background fills with the tint at 10% of its alpha and borders it at 28%.
    return HUDNode::column(4, HUDNode::Align::leading, std::move(card))
        .padding(7, 5)
        .background(HUDPaint::roundedFillAndBorder(7, fadedBy(tint, 0.1), fadedBy(tint, 0.28), 0.75));
}

}  // namespace vexo
