/*
 * Draws a single line of text that first shrinks and then elides to fit its width. Setters that
 * compare old and new values skip work when nothing changes. Changes to the text or font also call
 * updateGeometry, because sizeHint depends on both.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace vexo {

PopoverText::PopoverText(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), color_(color) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PopoverText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void PopoverText::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void PopoverText::setFont(const QFont& font) {
    font_ = font;
    updateGeometry();
    update();
}

void PopoverText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void PopoverText::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    update();
}

void PopoverText::setMinimumScale(double scale) {
    // Clamped to the range 0.1 to 1, so the text never grows and never shrinks to nothing.
    minimumScale_ = std::clamp(scale, 0.1, 1.0);
    update();
}

void PopoverText::setCompressible(bool compressible) {
    compressible_ = compressible;
    updateGeometry();
}

QSize PopoverText::sizeHint() const {
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))), static_cast<int>(std::ceil(metrics.height()))};
}

QSize PopoverText::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // A compressible label reports a minimum width of zero, which lets layouts squeeze it below
    // its text width.
    return compressible_ ? QSize(0, hint.height()) : hint;
}

void PopoverText::paintEvent(QPaintEvent*) {
    if (text_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color_);
    painter.setFont(font_);
    const QFontMetricsF metrics(font_);
    const double available = width();
    const double natural = metrics.horizontalAdvance(text_);
    double scale = 1;
    // For example, natural 120, available 100 and minimum scale 0.9 give max(0.9, 0.833) = 0.9.
    // With the default minimum of 1, the text never shrinks.
    if (natural > available && natural > 0) scale = std::max(minimumScale_, available / natural);
    QString shown = text_;
    // Continuing the example: 120 × 0.9 = 108 exceeds 100.5, so the text is elided to 100 / 0.9 ≈
    // 111 unscaled units. Up to half a pixel of overflow is tolerated without eliding.
    if (natural * scale > available + 0.5 && elideMode_ != Qt::ElideNone) {
        shown = metrics.elidedText(text_, elideMode_, available / scale);
    }
    const QSizeF area(available / scale, height() / scale);
    painter.scale(scale, scale);
    const double textWidth = metrics.horizontalAdvance(shown);
    double x = 0;
    if (alignment_ & Qt::AlignRight) x = area.width() - textWidth;
    else if (alignment_ & Qt::AlignHCenter) x = (area.width() - textWidth) / 2;
    // In a right-to-left layout the x offset is mirrored, unless the text is centred.
    if (layoutDirection() == Qt::RightToLeft && !(alignment_ & Qt::AlignHCenter)) x = area.width() - textWidth - x;
    // Centres the line height vertically, then adds the ascent to reach the baseline.
    const double y = (area.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(x, y), shown);
}

}  // namespace vexo
