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
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void VexoAICapsule::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void VexoAICapsule::setColors(const QColor& textColor, const QColor& fill, std::optional<QColor> edge) {
    textColor_ = textColor;
    fill_ = fill;
    edge_ = edge;
    update();
}

QSize VexoAICapsule::sizeHint() const {
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * horizontalPadding_)),
            static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding_))};
}

QSize VexoAICapsule::minimumSizeHint() const {
    const QFontMetricsF metrics(font_);
    const qreal ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    return {static_cast<int>(std::ceil(std::min(metrics.horizontalAdvance(text_), ellipsis * 3) + 2 * horizontalPadding_)),
            sizeHint().height()};
}

void VexoAICapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, fill_);
    if (edge_) VexoGlassShape::strokeInside(painter, bounds, radius, *edge_);
    const QRectF textRect = bounds.adjusted(horizontalPadding_, 0, -horizontalPadding_, 0);
    const QFontMetricsF metrics(font_);
    const bool fits = metrics.horizontalAdvance(text_) <= textRect.width() + 1;
    painter.setFont(font_);
    painter.setPen(textColor_);
    painter.drawText(textRect.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     fits ? text_ : metrics.elidedText(text_, Qt::ElideRight, textRect.width()));
}

}  // namespace vexo
