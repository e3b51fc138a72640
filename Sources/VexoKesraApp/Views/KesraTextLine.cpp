/*
 * Draws one line of text that is cut with an ellipsis when narrower than its measured advance.
 * measure() stores the advance and line height on each text or font change, so sizeHint and
 * isElided read numbers instead of measuring. setText asks the layout again only when the rounded
 * size changed, and a minimum width of 0 lets a layout squeeze the line to nothing.
 */
#include "VexoKesraApp/Views/KesraTextLine.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace vexo {

// Default font, drawn in white.
KesraTextLine::KesraTextLine(QWidget* parent) : KesraTextLine(QFont(), Qt::white, parent) {}

KesraTextLine::KesraTextLine(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), color_(color) {
    measure();
    // Mouse events pass to the widget underneath instead of stopping here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KesraTextLine::setText(const QString& text) {
    if (text == text_) return;
    // Taken before text_ changes, because sizeHint reads the stored advance.
    const QSize before = sizeHint();
    text_ = text;
    measure();
    // A reading of the same width repaints without a new layout.
    if (sizeHint() != before) updateGeometry();
    update();
}

void KesraTextLine::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    measure();
    updateGeometry();
    update();
}

void KesraTextLine::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void KesraTextLine::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void KesraTextLine::measure() {
    const QFontMetricsF metrics(font_);
    advance_ = metrics.horizontalAdvance(text_);
    lineHeight_ = metrics.height();
}

// Half a pixel of slack: an advance of 40.3 at a width of 40 is not cut.
bool KesraTextLine::isElided() const { return advance_ > width() + 0.5; }

QSize KesraTextLine::sizeHint() const {
    return {static_cast<int>(std::ceil(advance_)), static_cast<int>(std::ceil(lineHeight_))};
}

QSize KesraTextLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void KesraTextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_);
    // A text that fits is drawn as it is, without measuring it again to cut it.
    const QString shown = isElided() ? QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width() + 0.5) : text_;
    // Vertical centring is always added, whatever alignment was set.
    painter.drawText(QRectF(rect()), static_cast<int>(alignment_ | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

}  // namespace vexo
