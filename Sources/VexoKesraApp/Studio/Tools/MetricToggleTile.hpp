#pragma once

#include <QAbstractButton>

#include "VexoKesraApp/Studio/Tools/HUDDesignerControlsPresenter.hpp"
#include "VexoKesraApp/Views/KesraCachedSymbol.hpp"

namespace vexo {

/// One metric of a designer card's grid: its icon, its title, a flexible space and a check mark,
/// on a rounded tile tinted with the accent while the metric is on. A plain button: the card
/// connects its click to the toggle command of its list.
class MetricToggleTile : public QAbstractButton {
public:
    explicit MetricToggleTile(QWidget* parent = nullptr);

    const HUDDesignerControlsPresenter::Tile& model() const { return model_; }
    void setModel(HUDDesignerControlsPresenter::Tile model);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HUDDesignerControlsPresenter::Tile model_{};
    KesraCachedSymbol icon_;
    KesraCachedSymbol check_;
};

}  // namespace vexo
