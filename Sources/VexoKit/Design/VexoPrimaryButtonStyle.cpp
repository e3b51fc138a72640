/*
 * Paints the primary button: a white rounded fill under a dark label, both shrunk about the
 * centre, with the fill fading as the press amount rises.
 */
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QFont VexoPrimaryButtonStyle::font() const { return VexoFonts::system(13, QFont::DemiBold); }

void VexoPrimaryButtonStyle::paint(QPainter& painter, const QRectF& bounds, const QString& label,
                                   const QFont& labelFont, double pressAmount) const {
    painter.save();
    // The scale is linear in pressAmount: 1 at rest, kPressedScale when fully pressed, and halfway
    // between at 0.5.
    const qreal scale = 1.0 - (1.0 - kPressedScale) * pressAmount;
    const QPointF centre = bounds.center();
    // Translating, scaling and translating back scales about the centre instead of the origin, so
    // the button shrinks in place.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    // The fill opacity moves linearly the same way, from kFillOpacity at rest to
    // kPressedFillOpacity when pressed.
    const double fill = kFillOpacity - (kFillOpacity - kPressedFillOpacity) * pressAmount;
    VexoGlassShape::fill(painter, bounds, kCornerRadius, whiteWithOpacity(fill));

    painter.setFont(labelFont);
    painter.setPen(blackWithOpacity(0.9));
    const QRectF textRect = bounds.marginsRemoved(padding());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(labelFont).elidedText(label, Qt::ElideRight, textRect.width() + 0.5));
    painter.restore();
}

}  // namespace vexo
