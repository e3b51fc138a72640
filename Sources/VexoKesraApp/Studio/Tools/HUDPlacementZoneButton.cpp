/*
 * Paints one placement zone as a rounded tile with its title, taking colours and weight from a
 * presenter Zone set through setModel. The size comes from the title alone, measured in bold,
 * while painting uses the model's weight.
 */
#include "VexoKesraApp/Studio/Tools/HUDPlacementZoneButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

// Title point size, shared by sizeHint and paintEvent so measuring and drawing agree.
constexpr double kPoints = 10.5;
constexpr double kZonePaddingX = 10;
constexpr double kZonePaddingY = 8;

}  // namespace

HUDPlacementZoneButton::HUDPlacementZoneButton(HUDPositionAnchor anchor, QWidget* parent)
    : QAbstractButton(parent), anchor_(anchor), model_{anchor, {}, false, QFont::Medium, {}, {}, {}} {
    // Only the free zone stretches horizontally; the other zones keep their hint width.
    setSizePolicy(anchor == HUDPositionAnchor::free ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HUDPlacementZoneButton::setModel(HUDDesignerControlsPresenter::Zone model) {
    // An equal model skips setText and the repaint.
    if (model == model_) return;
    const bool resized = model.title != model_.title;
    model_ = std::move(model);
    setText(QString::fromStdString(model_.title));
    // Only the title feeds sizeHint, so only a new title asks the layout to recompute.
    if (resized) updateGeometry();
    update();
}

QSize HUDPlacementZoneButton::sizeHint() const {
    // Measured in bold, so the selection never moves the other zones.
    const QFontMetricsF metrics(VexoFonts::system(kPoints, QFont::Bold));
    // Width is the text advance plus 20 and height is the font height plus 16, both rounded up: an
    // advance of 41.3 gives a width of 62.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * kZonePaddingX)),
            static_cast<int>(std::ceil(metrics.height() + 2 * kZonePaddingY))};
}

QSize HUDPlacementZoneButton::minimumSizeHint() const {
    // The free zone can shrink to 40 wide, with its title then elided in paintEvent; the other
    // zones never go below their hint.
    return anchor_ == HUDPositionAnchor::free ? QSize(40, sizeHint().height()) : sizeHint();
}

void HUDPlacementZoneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pressed feedback: the whole tile is drawn at 80% opacity.
    if (isDown()) painter.setOpacity(0.8);
    const QRectF bounds = QRectF(rect());
    VexoGlassShape::fill(painter, bounds, 7, model_.fill);
    VexoGlassShape::strokeInside(painter, bounds, 7, model_.border);
    const QFont font = VexoFonts::system(kPoints, model_.weight);
    painter.setFont(font);
    painter.setPen(model_.textColor);
    const QRectF label = bounds.adjusted(kZonePaddingX, 0, -kZonePaddingX, 0);
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, label.width());
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

}  // namespace vexo
