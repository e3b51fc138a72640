#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QColor>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"

class QWidget;

namespace vexo {

class MetricReorderStrip;
class MetricToggleTile;

/// The designer cards' choice of metrics: a tile per metric in an adaptive grid (a click asks to
/// toggle it) and the order strip with the space above it (its arrows ask to move one). The card
/// places the two boxes in its column; the boxes and everything in them belong to that column.
class MetricTilesPicker {
public:
    MetricTilesPicker(VexoLanguage language, std::function<void(KesraMetricKind)> onToggle,
                      std::function<void(KesraMetricKind, int)> onMove);

    QWidget* tilesBox() const { return tilesBox_; }
    /// Shown only while the model has a strip (two metrics or more).
    QWidget* stripBox() const { return stripBox_; }
    MetricReorderStrip* strip() const { return strip_; }
    MetricToggleTile* tile(KesraMetricKind metric) const;
    /// The tiles shown, in grid order.
    std::vector<MetricToggleTile*> shownTiles() const;

    /// Shows the tiles offered (the others hide) and the strip, if any.
    void setModel(const std::vector<HUDDesignerControlsPresenter::Tile>& tiles,
                  const std::optional<HUDDesignerControlsPresenter::Strip>& strip, const QColor& accent);

private:
    QWidget* tilesBox_;
    QWidget* stripBox_;
    MetricReorderStrip* strip_;
    std::vector<MetricToggleTile*> tiles_;
};

}  // namespace vexo
