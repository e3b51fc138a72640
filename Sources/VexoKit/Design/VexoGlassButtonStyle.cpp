/*
 * Paints the glass secondary button: a rounded fill and an inner border chosen by the active flag,
 * then the centred label, elided to fit.
 */
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

QFont VexoGlassButtonStyle::font() const { return VexoFonts::system(12.5, QFont::Medium); }

void VexoGlassButtonStyle::paint(QPainter& painter, const QRectF& bounds, const QString& label,
                                 const QFont& labelFont, double pressAmount) const {
    painter.save();
    // Any press amount above zero applies the full drop, multiplied into the painter's current
    // opacity, so the look switches rather than fades.
    if (pressAmount > 0) painter.setOpacity(painter.opacity() * kPressedOpacity);
    VexoGlassShape::fill(painter, bounds, kCornerRadius, isActive_ ? VexoGlassTokens::surface3() : VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, kCornerRadius,
                                 isActive_ ? VexoGlassTokens::borderStrong() : VexoGlassTokens::borderSubtle());
    painter.setFont(labelFont);
    painter.setPen(VexoGlassTokens::textPrimary());
    const QRectF textRect = bounds.marginsRemoved(padding());
    // Eliding to the text rect's width plus half a point allows that much overflow before the
    // label is cut with an ellipsis.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(labelFont).elidedText(label, Qt::ElideRight, textRect.width() + 0.5));
    // Restoring undoes the opacity, font and pen, so the caller's painter is left as it was.
    painter.restore();
}

}  // namespace vexo
