#pragma once

#include <QAbstractButton>

#include "VexoKesraApp/Studio/Tools/DesktopHUDDesignerPresenter.hpp"

namespace vexo {

/// One palette of the designer's swatch row: a circle 24 points across with the palette's
/// gradient, ringed in white; the selected one is drawn 1.12 times larger from its centre with a
/// thicker ring. The widget leaves room around the circle for that growth (`kMargin` on each
/// side), so a selection never moves its neighbours. Its tooltip is the palette's case name.
class PaletteSwatchButton : public QAbstractButton {
public:
    static constexpr double kDiameter = 24;
    static constexpr int kMargin = 2;

    explicit PaletteSwatchButton(QWidget* parent = nullptr);

    const DesktopHUDDesignerPresenter::Swatch& model() const { return model_; }
    void setModel(DesktopHUDDesignerPresenter::Swatch model);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    DesktopHUDDesignerPresenter::Swatch model_{};
};

}  // namespace vexo
