#include "VexoKit/Design/VexoGlassCard.hpp"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

VexoGlassCard::VexoGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent)
    : QWidget(parent), padding_(padding), cornerRadius_(cornerRadius), content_(content) {
    auto* layout = new QVBoxLayout(this);
    const int margin = ViewLength::wholePixels(padding);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
}

bool VexoGlassCard::isFlatInterior(const QRect& area) const {
    // Inside the 1-point edge, and clear of the corners in one of the two directions: a
    // rectangle that reached past both would hold a corner's square.
    if (!std::isfinite(cornerRadius_)) return false;
    const qreal radius = std::clamp(cornerRadius_, qreal(0), std::min(width(), height()) / qreal(2));
    const int corner = static_cast<int>(std::ceil(radius)) + 1;
    const QRect across(1, corner, width() - 2, height() - 2 * corner);
    const QRect down(corner, 1, width() - 2 * corner, height() - 2);
    return across.contains(area) || down.contains(area);
}

void VexoGlassCard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A repaint of a reading inside the card covers only its flat interior, where the shape's
    // fill is full: one plain fill draws the same pixels without rasterizing the whole outline.
    // (On a fractional device pixel ratio the edge may reach into the next pixel: drawn whole.)
    const qreal ratio = devicePixelRatioF();
    if (ratio == std::floor(ratio) && isFlatInterior(event->rect())) {
        painter.fillRect(event->rect(), VexoGlassTokens::surface1());
        return;
    }
    const QRectF bounds = rect();
    VexoGlassShape::fill(painter, bounds, cornerRadius_, VexoGlassTokens::surface1());
    VexoGlassShape::strokeInside(painter, bounds, cornerRadius_, VexoGlassTokens::borderSubtle());
}

}  // namespace vexo
