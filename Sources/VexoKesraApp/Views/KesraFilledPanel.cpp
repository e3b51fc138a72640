/*
 * Paints a rounded rectangle in one fill colour behind its children; the fill and radius are set
 * only at construction.
 */
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"

#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

KesraFilledPanel::KesraFilledPanel(const QColor& fill, double cornerRadius, QWidget* parent)
    : QWidget(parent), fill_(fill), cornerRadius_(cornerRadius) {
}

void KesraFilledPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Antialiasing keeps the rounded corners smooth.
    painter.setRenderHint(QPainter::Antialiasing);
    VexoGlassShape::fill(painter, rect(), cornerRadius_, fill_);
}

}  // namespace vexo
