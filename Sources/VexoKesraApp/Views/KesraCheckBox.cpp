/*
 * Paints a check box whose title is optionally wrapped, and reports the sizes a layout needs for
 * it. The wrap setting changes the size policy and makes `heightForWidth` count wrapped lines
 * through `KesraTextLabel::wrappedLines`. `paintEvent` wraps the title again at the widget's
 * actual width, so what is drawn matches what was measured.
 */
#include "VexoKesraApp/Views/KesraCheckBox.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

// Both the box and the title's position depend on these values, so the widget relayouts and
// repaints.
void KesraCheckBox::setBoxMetrics(double side, double spacing) {
    boxSide_ = side;
    spacing_ = spacing;
    updateGeometry();
    update();
}

void KesraCheckBox::setWrapsTitle(bool wraps) {
    wrapsTitle_ = wraps;
    QSizePolicy policy = sizePolicy();
    // A fixed height would hold it to one line.
    if (wraps) policy.setVerticalPolicy(QSizePolicy::Preferred);
    // The height-for-width flag tells layouts to call `heightForWidth` only while wrapping.
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList KesraCheckBox::titleLines(double width) const {
    // The title wraps in the space left beside the box and its gap.
    return KesraTextLabel::wrappedLines(text(), titleFont(), width - boxSide_ - spacing_);
}

int KesraCheckBox::heightForWidth(int width) const {
    // Without wrapping, or with no title, the height does not depend on the width.
    if (!wrapsTitle_ || text().isEmpty()) return sizeHint().height();
    const QFontMetricsF metrics(titleFont());
    const auto lines = static_cast<double>(titleLines(width).size());
    // With a line spacing of 16 and a line height of 15, three lines need 16 × 2 + 15 = 47, and
    // never less than the box's side.
    return static_cast<int>(std::ceil(std::max(boxSide_, metrics.lineSpacing() * (lines - 1) + metrics.height())));
}

QSize KesraCheckBox::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    const double title = text().isEmpty() ? 0 : spacing_ + metrics.horizontalAdvance(text());
    return {static_cast<int>(std::ceil(boxSide_ + title)), static_cast<int>(std::ceil(std::max(boxSide_, metrics.height())))};
}

void KesraCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double side = boxSide_;
    // The box sits at the right edge in right-to-left layouts and is centred vertically.
    const QRectF box(rightToLeft ? width() - side : 0, (height() - side) / 2.0, side, side);
    // Faint while disabled, as the other glass controls are.
    const double base = isEnabled() ? 1.0 : 0.42;
    // Pressing dims on top of the disabled factor: 0.8 enabled, 0.336 disabled.
    painter.setOpacity(isDown() ? base * 0.8 : base);
    // A 14-point box gets a corner radius of 4.
    const double radius = side * 2 / 7;
    const bool on = isChecked();
    if (on) {
        VexoGlassShape::fill(painter, box, radius, tint());
        // The tick's corners as fractions of the box, so both sizes draw the same mark.
        QPainterPath tick;
        // The tick starts at a fixed 0.2 below the vertical centre, not at a fraction of the side.
        tick.moveTo(box.left() + side * 0.25, box.center().y() + 0.2);
        tick.lineTo(box.left() + side * 0.43, box.bottom() - side * 0.27);
        tick.lineTo(box.right() - side * 0.23, box.top() + side * 0.27);
        // The tick in black on light tints, in white on dark ones.
        const QColor ink = tint().lightnessF() > 0.62 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255, 245);
        painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        VexoGlassShape::fill(painter, box, radius, VexoGlassTokens::surface2());
        VexoGlassShape::strokeInside(painter, box, radius, VexoGlassTokens::borderStrong());
    }
    // The title goes back to the base opacity, so only the box dims while pressed.
    painter.setOpacity(base);
    if (!text().isEmpty()) {
        painter.setFont(titleFont());
        painter.setPen(VexoGlassTokens::textPrimary());
        const double inset = side + spacing_;
        // The title fills the space beside the box on the side the layout direction puts it.
        const QRectF titleRect = rightToLeft ? QRectF(0, 0, width() - inset, height()) : QRectF(inset, 0, width() - inset, height());
        const int alignment = (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
        const QFontMetricsF metrics(titleFont());
        // Lines are worked out only when wrapping; otherwise the empty list takes the single-line
        // path.
        const QStringList lines = wrapsTitle_ ? titleLines(width()) : QStringList();
        if (lines.size() > 1) {
            // The lines centred as one block beside the box.
            double top =
                (height() - metrics.lineSpacing() * static_cast<double>(lines.size() - 1) - metrics.height()) / 2.0;
            for (const QString& line : lines) {
                painter.drawText(QRectF(titleRect.left(), top, titleRect.width(), metrics.height()), alignment, line);
                top += metrics.lineSpacing();
            }
        } else {
            // Elided when a layout gives it less than its ideal width.
            painter.drawText(titleRect, alignment, metrics.elidedText(text(), Qt::ElideRight, titleRect.width()));
        }
    }
}

}  // namespace vexo
