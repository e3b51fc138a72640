#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"

namespace vexo {

class HUDPlacementZoneButton;

/// The designer's placement grid: a small mock screen 192 points high, its menu bar showing a
/// fixed menu title and a fixed sample of menu-bar figures, and six zones, one per HUD placement
/// (three along the top, the free zone across, two at the bottom corners). A click on a zone
/// calls `onChoose` with its placement, also for the zone already selected.
class HUDPlacementGrid : public QWidget {
public:
    static constexpr int kHeight = 192;
    static constexpr int kMenuBarHeight = 18;

    explicit HUDPlacementGrid(QWidget* parent = nullptr);

    void setModel(HUDDesignerControlsPresenter::PlacementGrid model);

    std::function<void(HUDPositionAnchor)> onChoose;

    HUDPlacementZoneButton* zone(HUDPositionAnchor anchor) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HUDDesignerControlsPresenter::PlacementGrid model_;
    std::vector<HUDPlacementZoneButton*> zones_;
};

}  // namespace vexo
