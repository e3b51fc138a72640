/*
 * Paints a single line of text on a filled capsule, either as a widget or through the static paint
 * for callers that draw capsules themselves. The widget stores text, font, colours and padding,
 * lets mouse events through, and asks for the text's one-line size plus padding. Its minimum width
 * allows at most three ellipses' worth of text, so a layout can squeeze it until paint elides the
 * text.
 */
#include "VexoKit/UI/AIAndCredits/VexoAICapsule.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"

namespace vexo {

VexoAICapsule::VexoAICapsule(const QString& text, const QFont& font, const QColor& textColor, const QColor& fill,
                             std::optional<QColor> edge, qreal horizontalPadding, qreal verticalPadding, QWidget* parent)
    : QWidget(parent),
      text_(text),
      font_(font),
      textColor_(textColor),
      fill_(fill),
      edge_(edge),
      horizontalPadding_(horizontalPadding),
      verticalPadding_(verticalPadding) {
    // The Maximum horizontal policy lets a layout shrink the capsule below its hint but never
    // widen it; the height stays at the hint.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void VexoAICapsule::setText(const QString& text) {
    // The same text needs no relayout or repaint.
    if (text_ == text) return;
    text_ = text;
    setAccessibleName(text);
    // New text changes the hint, so the layout is told before the repaint.
    updateGeometry();
    update();
}

// Colours do not affect the size, so a repaint is enough.
void VexoAICapsule::setColors(const QColor& textColor, const QColor& fill, std::optional<QColor> edge) {
    textColor_ = textColor;
    fill_ = fill;
    edge_ = edge;
    update();
}

QSize VexoAICapsule::idealSize(const QString& text, const QFont& font, qreal horizontalPadding,
                               qreal verticalPadding) {
    const QFontMetricsF metrics(font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text) + 2 * horizontalPadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding))};
}

QSize VexoAICapsule::sizeHint() const { return idealSize(text_, font_, horizontalPadding_, verticalPadding_); }

// Example: with an ellipsis 10 points wide, an 80-point text may shrink to 30 plus padding. A
// 20-point text keeps its 20.
QSize VexoAICapsule::minimumSizeHint() const {
    const QFontMetricsF metrics(font_);
    const qreal ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    return {static_cast<int>(std::ceil(std::min(metrics.horizontalAdvance(text_), ellipsis * 3) + 2 * horizontalPadding_)),
            sizeHint().height()};
}

void VexoAICapsule::paint(QPainter& painter, const QRectF& bounds, const QString& text, const QFont& font,
                          const QColor& textColor, const QColor& fill, const std::optional<QColor>& edge,
                          qreal horizontalPadding) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, fill);
    if (edge) VexoGlassShape::strokeInside(painter, bounds, radius, *edge);
    const QRectF textRect = bounds.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const QFontMetricsF metrics(font);
    // One point of tolerance keeps text that measures a fraction too wide from being elided. The
    // drawing rect is widened by a point on each side so such text is not clipped either.
    const bool fits = metrics.horizontalAdvance(text) <= textRect.width() + 1;
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(textRect.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     fits ? text : metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter.restore();
}

void VexoAICapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), text_, font_, textColor_, fill_, edge_, horizontalPadding_);
}

}  // namespace vexo
