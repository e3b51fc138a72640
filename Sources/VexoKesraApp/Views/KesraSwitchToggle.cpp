/*
 * Sizes and paints the switch. The size hint is the title's advance plus spacing, or nothing when
 * there is no title, followed by the fixed track. Its height is the larger of the track and one
 * text line. Painting puts the track at the trailing edge and the title on the other side, and
 * takes the checked, pressed and enabled states from the base button.
 */
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

QSize KesraSwitchToggle::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    // A title 50 wide gives 56, so the hint is ceil(56) + 28 = 84 wide.
    const double title = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + kSpacing;
    return {static_cast<int>(std::ceil(title)) + kTrackWidth,
            std::max(kTrackHeight, static_cast<int>(std::ceil(metrics.height())))};
}

void KesraSwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled()) painter.setOpacity(0.42);  // still shows the stored state, faintly
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The track sits at the right edge in left-to-right layout and at the left edge in
    // right-to-left, centred vertically.
    const QRectF track(rightToLeft ? 0 : width() - kTrackWidth, (height() - kTrackHeight) / 2.0, kTrackWidth,
                       kTrackHeight);
    if (!text().isEmpty()) {
        painter.setFont(titleFont());
        painter.setPen(VexoGlassTokens::textPrimary());
        // The title gets the remaining width, less the spacing next to the track.
        const QRectF titleRect = rightToLeft ? QRectF(kTrackWidth + kSpacing, 0, width() - kTrackWidth - kSpacing, height())
                                             : QRectF(0, 0, width() - kTrackWidth - kSpacing, height());
        painter.drawText(titleRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                         text());
    }
    const bool on = isChecked();
    // Set after the title is drawn, so a press dims only the track and knob.
    if (isDown()) painter.setOpacity(0.85);
    VexoGlassShape::fill(painter, track, track.height() / 2, on ? tint() : whiteWithOpacity(0.16));
    VexoGlassShape::strokeInside(painter, track, track.height() / 2, on ? whiteWithOpacity(0.10) : VexoGlassTokens::borderSubtle());
    // The knob is 13 pixels with a 1.5 inset on each side: 1.5 + 13 + 1.5 = 16, the track's
    // height.
    const double knob = kTrackHeight - 3;
    // On puts the knob at the right in left-to-right layout and at the left in right-to-left; off
    // mirrors that.
    const bool knobRight = on != rightToLeft;
    const QRectF knobRect(knobRight ? track.right() - 1.5 - knob : track.left() + 1.5, track.top() + 1.5, knob, knob);
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.3f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    // The shadow, offset 0.6 down, is drawn before the knob so it shows only below it.
    painter.drawEllipse(knobRect.translated(0, 0.6));
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(knobRect);
}

}  // namespace vexo
