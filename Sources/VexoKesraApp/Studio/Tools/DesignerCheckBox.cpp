/*
 * Draws a checkable button with a small box at the leading edge and its title after it, and
 * reports user toggles through onToggle. A click flips the checked state inside QAbstractButton,
 * and the clicked handler passes the new state on. setOn changes the state with signals blocked,
 * so a state set by code never reaches onToggle. sizeHint and paintEvent use the same box side,
 * spacing and caption font, so the size the widget reports matches what it paints.
 */
#include "VexoKesraApp/Studio/Tools/DesignerCheckBox.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "VexoKesraApp/Views/KesraFontSpec.hpp"
#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

DesignerCheckBox::DesignerCheckBox(QWidget* parent)
    : QAbstractButton(parent), font_(KesraFontSpec::caption().font()), tint_(VexoGlassTokens::accentViolet()) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Qt emits clicked only for user activation, not for setChecked, so onToggle runs only when
    // the user toggles the box.
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        if (onToggle) onToggle(checked);
    });
}

void DesignerCheckBox::setTitle(const QString& title) {
    // An unchanged title returns early; a new one changes the width sizeHint reports, so the
    // layout is asked to measure again.
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

void DesignerCheckBox::setTint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void DesignerCheckBox::setOn(bool on) {
    if (on == isChecked()) return;
    // blockSignals returns the previous blocking state, and restoring that value keeps any block
    // set by the caller in place; meanwhile toggled is not emitted.
    const bool blocked = blockSignals(true);
    setChecked(on);
    blockSignals(blocked);
    update();
}

QSize DesignerCheckBox::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // With an empty title the width is just the box: 14. A title advancing 40.3 gives 14 + ceil(6
    // + 40.3) = 61. The height is at least 16, a pixel of room above and below the box.
    const double title = text().isEmpty() ? 0 : kSpacing + metrics.horizontalAdvance(text());
    return {kBoxSide + static_cast<int>(std::ceil(title)),
            std::max(kBoxSide + 2, static_cast<int>(std::ceil(metrics.height())))};
}

QSize DesignerCheckBox::minimumSizeHint() const { return sizeHint(); }

void DesignerCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The box is centred vertically, so a 20-high widget puts its top at y 3, and it moves to the
    // right edge in right-to-left layouts.
    const QRectF box(rightToLeft ? width() - kBoxSide : 0, (height() - kBoxSide) / 2.0, kBoxSide, kBoxSide);
    if (isDown()) painter.setOpacity(0.8);
    const bool on = isChecked();
    VexoGlassShape::fill(painter, box, 3.5, on ? tint_ : whiteWithOpacity(0.10));
    VexoGlassShape::strokeInside(painter, box, 3.5, on ? whiteWithOpacity(0.18) : VexoGlassTokens::borderStrong());
    if (on) {
        QPainterPath tick;
        // The tick uses fixed offsets from the box edges, sized for the 14-point box.
        tick.moveTo(box.left() + 3.4, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6.0, box.bottom() - 3.6);
        tick.lineTo(box.right() - 3.2, box.top() + 3.6);
        QPen pen(QColor(Qt::white), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    if (text().isEmpty()) return;
    // Opacity goes back to 1, so the title stays at full strength while only the box dims on
    // press.
    painter.setOpacity(1);
    painter.setFont(font_);
    painter.setPen(VexoGlassTokens::textPrimary());
    const QRectF titleRect = rightToLeft ? QRectF(0, 0, width() - kBoxSide - kSpacing, height())
                                         : QRectF(kBoxSide + kSpacing, 0, width() - kBoxSide - kSpacing, height());
    const QFontMetricsF metrics(font_);
    // The title is elided to the room left beside the box and never overlaps it.
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
}

}  // namespace vexo
