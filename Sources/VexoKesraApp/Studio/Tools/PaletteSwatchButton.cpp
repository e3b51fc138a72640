/*
 * Draws a palette swatch as a gradient circle scaled by the model's factor around the widget's
 * centre, with its ring stroked just inside the edge, and accepts presses only inside that circle.
 * The model also sets the tooltip, which doubles as the accessible name.
 */
#include "VexoKesraApp/Studio/Tools/PaletteSwatchButton.hpp"

#include <QLinearGradient>
#include <QPainter>

namespace vexo {

PaletteSwatchButton::PaletteSwatchButton(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PaletteSwatchButton::setModel(DesktopHUDDesignerPresenter::Swatch model) {
    // Equal models return early, skipping the tooltip update and repaint.
    if (model == model_) return;
    model_ = std::move(model);
    setToolTip(QString::fromStdString(model_.toolTip));
    setAccessibleName(toolTip());
    update();
}

QSize PaletteSwatchButton::sizeHint() const {
    // 24 + 2 × 2 = 28 px square whatever the scale, so the room for the selected swatch's growth
    // is always reserved.
    const int side = static_cast<int>(kDiameter) + 2 * kMargin;
    return {side, side};
}

bool PaletteSwatchButton::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    // The pressable radius follows the drawn scale: 12 px unscaled, 13.44 px at 1.12; squared
    // distances are compared so no square root is needed.
    const double radius = kDiameter / 2 * model_.scale;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

void PaletteSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) painter.setOpacity(0.8);
    const double diameter = kDiameter * model_.scale;
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
    // In right-to-left layouts the gradient runs from top-right to bottom-left, mirroring the
    // swatch.
    if (layoutDirection() == Qt::RightToLeft) gradient = QLinearGradient(circle.topRight(), circle.bottomLeft());
    gradient.setColorAt(0, model_.gradientStart);
    gradient.setColorAt(1, model_.gradientEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    // The ring lies inside the circle's edge.
    const double inset = model_.ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(model_.ring, model_.ringWidth));
    // The inset is half the pen width because a pen is centred on the path.
    painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
}

}  // namespace vexo
