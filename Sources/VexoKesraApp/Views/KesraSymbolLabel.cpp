/*
 * Draws a named symbol beside an optional single line of text, both in one colour, with the
 * symbol's side and the gap after it taken from the font's pixel size. Text and font changes go
 * through changed(), which asks the layout again and repaints, while symbol name and colour
 * changes only repaint. sizeHint adds side, gap and text advance. A truncating label may shrink to
 * the symbol, gap and an ellipsis. paintEvent mirrors both parts for right to left and elides the
 * text into whatever width is left, asking symbol_ for a pixmap of the name, side, colour and
 * device pixel ratio.
 */
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

KesraSymbolLabel::KesraSymbolLabel(const QString& symbolName, const QString& text, KesraFontDescriptor font,
                                   const QColor& color, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName), text_(text), fontDescriptor_(font), font_(font.font()), color_(color) {
    // Preferred horizontally matches the default truncates_ of true; the height is fixed because
    // it follows from the font alone.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Text and font both enter sizeHint, so the layout must be asked again before the repaint.
void KesraSymbolLabel::changed() {
    updateGeometry();
    update();
}

void KesraSymbolLabel::setSymbolName(const QString& symbolName) {
    // The symbol's side depends only on the font, so a new name leaves the size unchanged and
    // needs only a repaint.
    if (symbolName == symbolName_) return;
    symbolName_ = symbolName;
    update();
}

void KesraSymbolLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void KesraSymbolLabel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void KesraSymbolLabel::setFontDescriptor(KesraFontDescriptor font) {
    if (font == fontDescriptor_) return;
    fontDescriptor_ = font;
    font_ = font.font();
    changed();
}

void KesraSymbolLabel::setTruncates(bool truncates) {
    truncates_ = truncates;
    // Fixed holds the label at its sizeHint width; minimumSizeHint also stops shrinking once
    // truncates_ is false.
    setSizePolicy(truncates ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int KesraSymbolLabel::symbolSide(const QFont& font) {
    // For example, pixel size 13 gives 15.6, rounded to 16. A font sized in points reports a pixel
    // size of -1, which gives -1; the max lifts that to 1.
    return std::max(1, static_cast<int>(std::lround(font.pixelSize() * 1.2)));
}

int KesraSymbolLabel::symbolSpacing(const QFont& font) {
    // For example, pixel size 13 gives 5.85, rounded to 6.
    return static_cast<int>(std::lround(font.pixelSize() * 0.45));
}

QSize KesraSymbolLabel::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const int side = symbolSide(font_);
    // The gap is counted only when there is text, so a symbol alone is exactly its side wide.
    const double textWidth = text_.isEmpty() ? 0 : symbolSpacing(font_) + metrics.horizontalAdvance(text_);
    // For example, side 16, gap 6 and advance 40.3 give ceil(62.3) = 63 wide; the height is the
    // larger of the side and the line height.
    return {static_cast<int>(std::ceil(side + textWidth)),
            std::max(side, static_cast<int>(std::ceil(metrics.height())))};
}

QSize KesraSymbolLabel::minimumSizeHint() const {
    const QSize ideal = sizeHint();
    if (!truncates_ || text_.isEmpty()) return ideal;
    const QFontMetricsF metrics(font_);
    // The narrowest useful width is the symbol, the gap and an ellipsis with one pixel to spare;
    // the min keeps a text shorter than that from asking for more than its ideal.
    const int least = symbolSide(font_) + symbolSpacing(font_) +
                      static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")) + 1));
    return {std::min(ideal.width(), least), ideal.height()};
}

void KesraSymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int side = symbolSide(font_);
    const double top = (height() - side) / 2.0;
    // Right to left, the symbol sits against the right edge.
    const QRectF symbolRect(rightToLeft ? width() - side : 0, top, side, side);
    if (!symbolName_.isEmpty()) {
        const QPixmap symbol = symbol_.pixmap(symbolName_, side, color_, devicePixelRatioF());
        painter.drawPixmap(symbolRect.topLeft(), symbol);
    }
    if (text_.isEmpty()) return;
    const double textLeft = side + symbolSpacing(font_);
    const double textWidth = std::max(0.0, width() - textLeft);
    // textLeft is measured from the leading edge. Right to left, the rect starts at 0 with the
    // same width, so the text ends side plus gap from the right.
    const QRectF textRect(rightToLeft ? 0 : textLeft, 0, textWidth, height());
    painter.setFont(font_);
    painter.setPen(color_);
    const QFontMetricsF metrics(font_);
    // The half pixel of slack keeps a text from being cut over rounding: an advance of 40.3 drawn
    // into 40 pixels is compared with 40.5 and stays whole.
    painter.drawText(textRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text_, Qt::ElideRight, textWidth + 0.5));
}

}  // namespace vexo
