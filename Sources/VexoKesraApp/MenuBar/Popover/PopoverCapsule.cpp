/*
 * Draws a short text centred on a capsule-shaped fill and sizes itself to that text plus fixed
 * padding. `set` stores the text and colours and repaints, while `sizeHint` and `paintEvent`
 * measure and draw with the same font, so the drawn text fits the measured box.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverCapsule.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

PopoverCapsule::PopoverCapsule(const QFont& font, QMarginsF padding, QWidget* parent)
    : QWidget(parent), font_(font), padding_(padding) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events pass through to whatever widget lies underneath, so the capsule never takes a
    // click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PopoverCapsule::set(const QString& text, const QColor& textColor, const QColor& fill) {
    // Only the text feeds sizeHint, so a change of colour alone repaints without asking the layout
    // to measure again.
    const bool resized = text != text_;
    text_ = text;
    textColor_ = textColor;
    fill_ = fill;
    if (resized) updateGeometry();
    update();
}

QSize PopoverCapsule::sizeHint() const {
    const QFontMetricsF metrics(font_);
    // For example, a text advance of 20.3 with padding 5 and 5 gives ceil(30.3) = 31 pixels wide.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + padding_.left() + padding_.right())),
            static_cast<int>(std::ceil(metrics.height() + padding_.top() + padding_.bottom()))};
}

void PopoverCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    VexoGlassShape::fill(painter, bounds, VexoGlassShape::capsuleRadius(bounds), fill_);
    painter.setFont(font_);
    painter.setPen(textColor_);
    painter.drawText(bounds, Qt::AlignCenter, text_);
}

}  // namespace vexo
