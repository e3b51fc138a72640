/*
 * Draws a checkable button as a 12-point rounded box followed by an optional title, and mirrors
 * both for right-to-left layouts. User clicks arrive through QAbstractButton's clicked signal and
 * are passed on to `onToggle`. `setOn` changes the state with signals blocked, so updates made
 * from code never reach `onToggle`. `sizeHint` and `paintEvent` use the same box and spacing
 * constants, so what is drawn fits the size that is reported.
 */
#include "VexoKesraApp/Studio/Hardware/HardwareCheckToggle.hpp"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

constexpr double kBox = 12;
constexpr double kSpacing = 5;

}  // namespace

HardwareCheckToggle::HardwareCheckToggle(KesraFontSpec font, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), font_(font.font()), tint_(tint) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // clicked fires on user clicks but not on setChecked, so only a user action reaches
    // `onToggle`.
    QObject::connect(this, &QAbstractButton::clicked, this, [this](bool on) {
        if (onToggle) onToggle(on);
    });
}

void HardwareCheckToggle::setTitle(const QString& title) {
    // An unchanged title returns early and so avoids a needless relayout.
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

void HardwareCheckToggle::setOn(bool on) {
    if (on == isChecked()) return;
    // The blocker also silences toggled for the duration of setChecked, so no listener learns of a
    // change made from code.
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
}

QSize HardwareCheckToggle::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // The width is the box alone, or the box plus the 5-point gap plus the title's advance. For
    // example, a title 40.3 wide gives 12 + 5 + 40.3 = 57.3, rounded up to 58. The height is
    // whichever is taller, the box or the font's line.
    const double title = text().isEmpty() ? 0 : kSpacing + metrics.horizontalAdvance(text());
    return {static_cast<int>(std::ceil(kBox + title)), static_cast<int>(std::ceil(std::max(kBox, metrics.height())))};
}

void HardwareCheckToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled()) painter.setOpacity(0.42);
    // Pressing multiplies the current opacity by 0.85, so a pressed button that is also disabled
    // would draw at 0.42 × 0.85 ≈ 0.36.
    if (isDown()) painter.setOpacity(painter.opacity() * 0.85);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The box sits at the leading edge, which is the right edge in right-to-left layouts, and is
    // centred vertically.
    const QRectF box(rightToLeft ? width() - kBox : 0, (height() - kBox) / 2, kBox, kBox);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint_);
        painter.drawRoundedRect(box, 3, 3);
        QPainterPath check;
        // The check mark is a three-point path set inside the box, stroked with round caps and
        // joins.
        check.moveTo(box.left() + 2.8, box.center().y() + 0.2);
        check.lineTo(box.left() + 5.2, box.bottom() - 3.0);
        check.lineTo(box.right() - 2.6, box.top() + 3.0);
        painter.setPen(QPen(QColor(0, 0, 0, 220), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        painter.setPen(QPen(VexoGlassTokens::borderStrong(), 1));
        painter.setBrush(VexoGlassTokens::surface2());
        // The outline is inset by half a pixel so the 1-pixel pen falls wholly inside the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    if (text().isEmpty()) return;
    painter.setFont(font_);
    painter.setPen(VexoGlassTokens::textPrimary());
    // The title gets the width left after the box and the gap, on the side away from the box, and
    // is aligned toward the box.
    const QRectF title = rightToLeft ? QRectF(0, 0, width() - kBox - kSpacing, height())
                                     : QRectF(kBox + kSpacing, 0, width() - kBox - kSpacing, height());
    painter.drawText(title, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

}  // namespace vexo
