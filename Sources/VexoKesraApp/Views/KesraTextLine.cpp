#include "VexoKesraApp/Views/KesraTextLine.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace vexo {

KesraTextLine::KesraTextLine(QWidget* parent) : KesraTextLine(QFont(), Qt::white, parent) {}

KesraTextLine::KesraTextLine(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KesraTextLine::setText(const QString& text) {
    if (text == text_) return;
    const QSize before = sizeHint();
    text_ = text;
    // A reading of the same width repaints without a new layout.
    if (sizeHint() != before) updateGeometry();
    update();
}

void KesraTextLine::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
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

bool KesraTextLine::isElided() const {
    return QFontMetricsF(font_).horizontalAdvance(text_) > width() + 0.5;
}

QSize KesraTextLine::sizeHint() const {
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))), static_cast<int>(std::ceil(metrics.height()))};
}

QSize KesraTextLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void KesraTextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(color_);
    const QFontMetricsF metrics(font_);
    const QString shown = metrics.elidedText(text_, Qt::ElideRight, width() + 0.5);
    painter.drawText(QRectF(rect()), static_cast<int>(alignment_ | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

}  // namespace vexo
