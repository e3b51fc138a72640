#pragma once

#include <QAbstractButton>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"

namespace vexo {

/// One click target of the placement grid's mock screen: its title on a rounded rectangle of
/// radius 7, filled with the accent (black bold title, white edge) while its placement is the
/// HUD's. A plain button; the grid connects its click to the anchor command.
class HUDPlacementZoneButton : public QAbstractButton {
public:
    explicit HUDPlacementZoneButton(HUDPositionAnchor anchor, QWidget* parent = nullptr);

    HUDPositionAnchor anchor() const { return anchor_; }
    const HUDDesignerControlsPresenter::Zone& model() const { return model_; }
    void setModel(HUDDesignerControlsPresenter::Zone model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HUDPositionAnchor anchor_;
    HUDDesignerControlsPresenter::Zone model_;
};

}  // namespace vexo
