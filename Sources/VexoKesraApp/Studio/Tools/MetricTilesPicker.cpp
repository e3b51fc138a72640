/*
 * Creates one toggle tile per metric up front in an adaptive grid, plus one order strip in a
 * top-padded box, and on each `setModel` updates, shows or hides them instead of rebuilding. Tile
 * clicks call `onToggle` with that tile's metric; the strip's arrows call `onMove` directly. Tiles
 * are looked up by the metric's underlying value, so `tiles_` must stay in `allCases` order.
 */
#include "VexoKesraApp/Studio/Tools/MetricTilesPicker.hpp"

#include <QVBoxLayout>
#include <QWidget>

#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/Tools/MetricReorderStrip.hpp"
#include "VexoKesraApp/Studio/Tools/MetricToggleTile.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

MetricTilesPicker::MetricTilesPicker(VexoLanguage language, std::function<void(KesraMetricKind)> onToggle,
                                     std::function<void(KesraMetricKind, int)> onMove)
    : tilesBox_(KesraStudioPageLayout::heightForWidthBox()), stripBox_(new QWidget()), strip_(new MetricReorderStrip()) {
    auto* grid = new KesraAdaptiveGridLayout(112, 8, 8, tilesBox_);
    for (const auto metric : allCases<KesraMetricKind>()) {
        auto* tile = new MetricToggleTile();
        // Each tile starts with a placeholder model (off, no accent) until the first `setModel`
        // supplies the real one.
        tile->setModel(HUDDesignerControlsPresenter::tile(metric, false, QColor(), language));
        // `metric` is captured by value per tile, and the connection's context is `tilesBox_`, so
        // it lasts as long as the grid box.
        QObject::connect(tile, &QAbstractButton::clicked, tilesBox_, [onToggle, metric] { onToggle(metric); });
        grid->addWidget(tile);
        tiles_.push_back(tile);
    }
    auto* stripColumn = new QVBoxLayout(stripBox_);
    stripColumn->setContentsMargins(0, 4, 0, 0);
    strip_->onMove = std::move(onMove);
    stripColumn->addWidget(strip_);
}

// `at` throws `std::out_of_range` for a metric whose value is past the last tile.
MetricToggleTile* MetricTilesPicker::tile(KesraMetricKind metric) const { return tiles_.at(static_cast<std::size_t>(metric)); }

std::vector<MetricToggleTile*> MetricTilesPicker::shownTiles() const {
    std::vector<MetricToggleTile*> shown;
    for (auto* tile : tiles_) {
        if (!tile->isHidden()) shown.push_back(tile);
    }
    return shown;
}

void MetricTilesPicker::setModel(const std::vector<HUDDesignerControlsPresenter::Tile>& tiles,
                                 const std::optional<HUDDesignerControlsPresenter::Strip>& strip, const QColor& accent) {
    // A metric missing from the model keeps its previous tile model but is hidden below.
    std::vector<bool> offered(tiles_.size(), false);
    for (const auto& model : tiles) {
        tile(model.metric)->setModel(model);
        offered[static_cast<std::size_t>(model.metric)] = true;
    }
    for (std::size_t index = 0; index < tiles_.size(); ++index) {
        // Calls `setVisible` only where the current state differs from the wanted one, so
        // unchanged tiles are left alone.
        if (tiles_[index]->isHidden() == offered[index]) tiles_[index]->setVisible(offered[index]);
    }
    stripBox_->setVisible(strip.has_value());
    // The strip's model is refreshed only when present; otherwise the hidden strip keeps its last
    // chips.
    if (strip) strip_->setModel(*strip, accent);
}

}  // namespace vexo
