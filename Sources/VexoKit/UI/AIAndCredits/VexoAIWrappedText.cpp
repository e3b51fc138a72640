/*
 * Draws word-wrapped text and reports a height that follows its width. `lines` wraps through
 * `VexoPanelDrawing::wrappedLines`, and both `heightForWidth` and `paintEvent` call it, so the
 * height the layout reserves matches the lines painted. `setText` calls `updateGeometry` so
 * layouts ask for the height again, while `setColor` only repaints.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIWrappedText.hpp"

#include <climits>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"

namespace vexo {

VexoAIWrappedText::VexoAIWrappedText(const QString& text, const QFont& font, const QColor& color, int maxLines,
                                     QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color), maxLines_(maxLines) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
}

void VexoAIWrappedText::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void VexoAIWrappedText::setColor(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    update();
}

QStringList VexoAIWrappedText::lines(qreal width) const {
    // A `maxLines_` of 0 or below maps to `INT_MAX`, which leaves the line count unlimited.
    return VexoPanelDrawing::wrappedLines(text_, font_, width, maxLines_ > 0 ? maxLines_ : INT_MAX);
}

QSize VexoAIWrappedText::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const qreal width = metrics.horizontalAdvance(text_);
    // The preferred size is the whole text on one line, with one extra pixel over the rounded-up
    // advance.
    return {static_cast<int>(std::ceil(width)) + 1, static_cast<int>(std::ceil(metrics.height()))};
}

QSize VexoAIWrappedText::minimumSizeHint() const {
    const QFontMetricsF metrics(font_);
    // The minimum width is the narrower of the whole text and the short sample, so a short label
    // never asks for more than its own width.
    const qreal width = std::min(metrics.horizontalAdvance(text_), metrics.horizontalAdvance(QStringLiteral("Mmmm…")));
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(metrics.height()))};
}

int VexoAIWrappedText::heightForWidth(int width) const {
    // Empty text takes no height at all, even though a line count of zero is otherwise raised to
    // one.
    if (text_.isEmpty()) return 0;
    const auto count = std::max<qsizetype>(1, lines(width).size());
    // For example, a font height of 14.2 and three lines gives ceil(42.6) = 43.
    return static_cast<int>(std::ceil(QFontMetricsF(font_).height() * static_cast<double>(count)));
}

void VexoAIWrappedText::drawLines(QPainter& painter, const QStringList& lines, const QFont& font,
                                  const QColor& color, const QRectF& bounds, Qt::Alignment horizontal) {
    // The static helper may draw with a caller's painter, so save/restore hands back that
    // painter's font, pen and hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    const qreal lineHeight = QFontMetricsF(font).height();
    qreal y = bounds.top();
    for (const QString& line : lines) {
        // Each line box is widened by one pixel on both sides and is exactly one line high, so
        // lines stack with no gap.
        painter.drawText(QRectF(bounds.left() - 1, y, bounds.width() + 2, lineHeight),
                         horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }
    painter.restore();
}

void VexoAIWrappedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // In right-to-left layouts the lines hug the right edge.
    const Qt::Alignment horizontal = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    drawLines(painter, lines(width()), font_, color_, rect(), horizontal);
}

}  // namespace vexo
