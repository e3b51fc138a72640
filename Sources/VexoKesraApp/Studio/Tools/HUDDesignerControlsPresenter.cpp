/*
 * Turns HUD settings into finished display models for the designer page's shared controls: the
 * placement zones, the metric toggle tiles and the order strip. Every function is static and works
 * only on its arguments. Each computes colours and weights from whether an item is selected or on,
 * with the palette's accent as the highlight. placementGrid() builds its zones through zone(),
 * which titles them through zoneTitle(), while tiles() filters metrics through offeredMetrics()
 * and styles each one with tile().
 */
#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"

#include <algorithm>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

QColor HUDDesignerControlsPresenter::accent(VexoProductPalette palette) {
    return VexoProductPaletteColors::accentColor(palette);
}

// Returns an empty title for any anchor value outside the six listed.
std::string HUDDesignerControlsPresenter::zoneTitle(HUDPositionAnchor anchor, VexoLanguage language) {
    switch (anchor) {
        case HUDPositionAnchor::topLeft:
            return vexoText("Top-Left", "Sol Üst", language);
        case HUDPositionAnchor::topCenter:
            return vexoText("Top-Center", "Üst Orta", language);
        case HUDPositionAnchor::topRight:
            return vexoText("Top-Right ★", "Sağ Üst ★", language);
        case HUDPositionAnchor::free:
            return vexoText("✥ Free Draggable Anywhere", "✥ Serbest Sürüklenebilir", language);
        case HUDPositionAnchor::bottomLeft:
            return vexoText("Bottom-Left", "Sol Alt", language);
        case HUDPositionAnchor::bottomRight:
            return vexoText("Bottom-Right", "Sağ Alt", language);
    }
    return {};
}

// A zone is selected when the HUD's anchor equals it. A selected zone gets bold black text on the
// accent fill with a white border; the others get medium primary text on a faint white fill with
// the subtle border.
HUDDesignerControlsPresenter::Zone HUDDesignerControlsPresenter::zone(HUDPositionAnchor anchor, const HUDSettings& hud,
                                                                      VexoLanguage language) {
    const bool selected = hud.anchor == anchor;
    return {anchor,
            zoneTitle(anchor, language),
            selected,
            selected ? QFont::Bold : QFont::Medium,
            selected ? QColor(Qt::black) : VexoGlassTokens::textPrimary(),
            selected ? accent(hud.palette) : whiteWithOpacity(0.1),
            selected ? QColor(Qt::white) : VexoGlassTokens::borderSubtle()};
}

// The top row is always topLeft, topCenter, topRight in that order, matching the order
// PlacementGrid documents. The gradient runs from translucent black to the palette ground's middle
// stop at 0.45 opacity.
HUDDesignerControlsPresenter::PlacementGrid HUDDesignerControlsPresenter::placementGrid(const HUDSettings& hud,
                                                                                        VexoLanguage language) {
    PlacementGrid grid;
    grid.gradientStart = blackWithOpacity(0.45);
    grid.gradientEnd = withOpacity(VexoProductPaletteColors::groundStops(hud.palette).middle, 0.45);
    grid.edge = VexoGlassTokens::borderStrong();
    grid.menuBarFill = blackWithOpacity(0.55);
    grid.menuBarTextColor = VexoGlassTokens::textSecondary();
    grid.sampleColor = accent(hud.palette);
    for (const auto anchor : {HUDPositionAnchor::topLeft, HUDPositionAnchor::topCenter, HUDPositionAnchor::topRight}) {
        grid.topRow.push_back(zone(anchor, hud, language));
    }
    grid.free = zone(HUDPositionAnchor::free, hud, language);
    grid.bottomLeft = zone(HUDPositionAnchor::bottomLeft, hud, language);
    grid.bottomRight = zone(HUDPositionAnchor::bottomRight, hud, language);
    return grid;
}

// Example: with VexoMemra absent, every metric except virtualMemory is returned, still in allCases
// order.
std::vector<KesraMetricKind> HUDDesignerControlsPresenter::offeredMetrics(bool isVexoMemraInstalled) {
    std::vector<KesraMetricKind> metrics;
    for (const auto metric : allCases<KesraMetricKind>()) {
        if (metric == KesraMetricKind::virtualMemory && !isVexoMemraInstalled) continue;
        metrics.push_back(metric);
    }
    return metrics;
}

HUDDesignerControlsPresenter::Tile HUDDesignerControlsPresenter::tile(KesraMetricKind metric, bool isOn,
                                                                      const QColor& accent, VexoLanguage language) {
    return {metric,
            std::string(symbolName(metric)),
            vexoText(titleEN(metric), titleTR(metric), language),
            isOn,
            isOn ? accent : VexoGlassTokens::textMuted(),
            isOn ? QFont::DemiBold : QFont::Normal,
            isOn ? "checkmark.circle.fill" : "circle",
            isOn ? accent : VexoGlassTokens::textMuted(),
            isOn ? withOpacity(accent, 0.18) : VexoGlassTokens::surface1(),
            isOn ? withOpacity(accent, 0.6) : VexoGlassTokens::borderSubtle()};
}

// Membership in enabled is a linear search for each offered metric. The tiles follow the offered
// order, not the enabled order. An enabled metric that is not offered gets no tile.
std::vector<HUDDesignerControlsPresenter::Tile> HUDDesignerControlsPresenter::tiles(
    const std::vector<KesraMetricKind>& enabled, bool isVexoMemraInstalled, const QColor& accent,
    VexoLanguage language) {
    std::vector<Tile> tiles;
    for (const auto metric : offeredMetrics(isVexoMemraInstalled)) {
        const bool on = std::find(enabled.begin(), enabled.end(), metric) != enabled.end();
        tiles.push_back(tile(metric, on, accent, language));
    }
    return tiles;
}

// Each chip gets a left arrow unless it is first and a right arrow unless it is last. Example:
// three metrics give chips with (no left, right), (left, right) and (left, no right) arrows.
std::optional<HUDDesignerControlsPresenter::Strip> HUDDesignerControlsPresenter::strip(
    std::string title, const std::vector<KesraMetricKind>& metrics) {
    if (metrics.size() < 2) return std::nullopt;
    Strip strip{std::move(title), {}};
    for (std::size_t index = 0; index < metrics.size(); ++index) {
        strip.chips.push_back({metrics[index], std::string(shortCode(metrics[index])), index >= 1,
                               index + 1 < metrics.size()});
    }
    return strip;
}

}  // namespace vexo
