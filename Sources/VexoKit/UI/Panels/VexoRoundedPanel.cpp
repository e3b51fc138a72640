/*
 * A plain container whose whole rect is painted as a rounded rectangle of one fill. When an edge
 * colour was given, an inner edge is stroked on top. Children and layout are left to the caller.
 */
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

VexoRoundedPanel::VexoRoundedPanel(QColor fill, qreal cornerRadius, std::optional<QColor> edge, QWidget* parent)
    : QWidget(parent), fill_(fill), radius_(cornerRadius), edge_(edge) {}

void VexoRoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VexoGlassShape::fill(painter, rect(), radius_, fill_);
    // The edge is drawn after the fill so it lies over it.
    if (edge_) VexoGlassShape::strokeInside(painter, rect(), radius_, *edge_);
}

}  // namespace vexo
