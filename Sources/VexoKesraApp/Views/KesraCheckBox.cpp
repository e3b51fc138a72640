#include "VexoKesraApp/Views/KesraCheckBox.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

KesraCheckBox::KesraCheckBox(const QString& title, KesraFontSpec font, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent), font_(font.font()), tint_(tint) {
    setCheckable(true);
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) {
        if (onToggle) onToggle(checked);
    });
}

void KesraCheckBox::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);
    updateGeometry();
}

void KesraCheckBox::setTint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void KesraCheckBox::setOn(bool on) {
    if (on == isChecked()) return;
    const bool blocked = blockSignals(true);
    setChecked(on);
    blockSignals(blocked);
    update();
}

QSize KesraCheckBox::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const double title = text().isEmpty() ? 0 : kSpacing + metrics.horizontalAdvance(text());
    return {kBoxSide + static_cast<int>(std::ceil(title)), std::max(kBoxSide, static_cast<int>(std::ceil(metrics.height())))};
}

void KesraCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QRectF box(rightToLeft ? width() - kBoxSide : 0, (height() - kBoxSide) / 2.0, kBoxSide, kBoxSide);
    if (isDown()) painter.setOpacity(0.8);
    const bool on = isChecked();
    if (on) {
        VexoGlassShape::fill(painter, box, 4, tint_);
        QPainterPath tick;
        tick.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6, box.bottom() - 3.8);
        tick.lineTo(box.right() - 3.2, box.top() + 3.8);
        // The tick in black on light tints, in white on dark ones.
        const QColor ink = tint_.lightnessF() > 0.62 ? QColor(0, 0, 0, 220) : QColor(255, 255, 255, 245);
        painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        VexoGlassShape::fill(painter, box, 4, VexoGlassTokens::surface2());
        VexoGlassShape::strokeInside(painter, box, 4, VexoGlassTokens::borderStrong());
    }
    painter.setOpacity(1);
    if (!text().isEmpty()) {
        painter.setFont(font_);
        painter.setPen(VexoGlassTokens::textPrimary());
        const QRectF titleRect = rightToLeft ? QRectF(0, 0, width() - kBoxSide - kSpacing, height())
                                             : QRectF(kBoxSide + kSpacing, 0, width() - kBoxSide - kSpacing, height());
        // Elided when a layout gives it less than its ideal width.
        const QString shown = QFontMetricsF(font_).elidedText(text(), Qt::ElideRight, titleRect.width());
        painter.drawText(titleRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                         shown);
    }
}

}  // namespace vexo
