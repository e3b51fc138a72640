/*
 * A glass-styled button that shows an optional symbol and a title. VexoGlassButtonStyle paints the
 * shape, and this code paints the label as one centred block. The symbol leads the title in
 * left-to-right layouts and trails it in right-to-left ones. `contentSize` feeds both `sizeHint`
 * and `paintContent`, so measuring and drawing agree. The setters call `updateGeometry` so that
 * layouts ask for a new size hint.
 */
#include "VexoKit/UI/Panels/VexoGlassSymbolButton.hpp"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

VexoGlassSymbolButton::VexoGlassSymbolButton(const QString& symbolName, const QString& title, const QFont& font,
                                             QWidget* parent)
    : VexoStyledButton(title, std::make_unique<VexoGlassButtonStyle>(false), parent), symbolName_(symbolName) {
    setLabelFont(font);
    setAccessibleName(title);
}

void VexoGlassSymbolButton::setSymbolName(const QString& symbolName) {
    // An unchanged name returns early, so a repeated set causes no relayout or repaint.
    if (symbolName_ == symbolName) return;
    symbolName_ = symbolName;
    updateGeometry();
    update();
}

void VexoGlassSymbolButton::setTitle(const QString& title) {
    if (text() == title) return;
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

int VexoGlassSymbolButton::symbolSide(const QFont& font) {
    // Uses the font's pixel size when it has one, otherwise converts its point size. The side is
    // one pixel larger: a 13 px font gives a 14 px symbol.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : VexoFonts::pixelSize(font.pointSizeF());
    return pixels + 1;
}

QSizeF VexoGlassSymbolButton::contentSize(const QString& symbolName, const QString& title, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal symbol = symbolName.isEmpty() ? 0 : symbolSide(font);
    const qreal text = title.isEmpty() ? 0 : metrics.horizontalAdvance(title);
    // The spacing is counted only when both a symbol and a title are present. A symbol-only button
    // is exactly as wide as the symbol.
    const qreal gap = symbol > 0 && text > 0 ? kSymbolSpacing : 0;
    // The height is the taller of the text line and the symbol, so a large symbol is never cropped
    // by a short font.
    return {symbol + gap + text, std::max<qreal>(metrics.height(), symbol)};
}

void VexoGlassSymbolButton::paintContent(QPainter& painter, const QRectF& rect, const QString& symbolName,
                                         const QString& title, const QFont& font, const QColor& color,
                                         Qt::LayoutDirection direction) {
    const QSizeF size = contentSize(symbolName, title, font);
    // The block is clamped to the available width and centred. `x` is its left edge, and drawing
    // moves it rightward.
    const qreal width = std::min(size.width(), rect.width());
    qreal x = rect.center().x() - width / 2;
    const int side = symbolSide(font);
    const QFontMetricsF metrics(font);
    // The title gets whatever the block has left after the symbol and the gap, never less than
    // zero. A 100-wide block with a 14-pixel symbol leaves 86 minus kSymbolSpacing.
    const qreal textWidth = title.isEmpty() ? 0 : std::max<qreal>(0, width - (symbolName.isEmpty() ? 0 : side + kSymbolSpacing));
    const auto drawSymbol = [&](qreal left) {
        const QPixmap pixmap = VexoSymbolIcons::pixmap(symbolName, side, color, painter.device()->devicePixelRatioF());
        // The symbol is centred vertically and rendered at the device's pixel ratio, so it stays
        // sharp on high-density screens.
        painter.drawPixmap(QPointF(left, rect.center().y() - side / 2.0), pixmap);
    };
    const auto drawTitle = [&](qreal left) {
        painter.setFont(font);
        painter.setPen(color);
        const QRectF textRect(left, rect.top(), textWidth, rect.height());
        // Cut short only when the title really lacks room (shaped scripts measure a little wide).
        const bool fits = metrics.horizontalAdvance(title) <= textWidth + 1;
        // A fitting title gets 2 extra pixels of rect so that text measuring slightly wide is not
        // clipped. Otherwise the title is elided to `textWidth`.
        painter.drawText(textRect.adjusted(0, 0, fits ? 2 : 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fits ? title : metrics.elidedText(title, Qt::ElideRight, textWidth));
    };
    const bool rightToLeft = direction == Qt::RightToLeft;
    // In both directions the same centred block is filled from left to right. Only the place of
    // the symbol moves: before the title, or after it in right-to-left layouts.
    if (!symbolName.isEmpty() && !rightToLeft) {
        drawSymbol(x);
        x += side + (title.isEmpty() ? 0 : kSymbolSpacing);
    }
    if (!title.isEmpty()) {
        drawTitle(x);
        x += textWidth + (symbolName.isEmpty() ? 0 : kSymbolSpacing);
    }
    if (!symbolName.isEmpty() && rightToLeft) drawSymbol(x);
}

QSize VexoGlassSymbolButton::sizeHint() const {
    const QSizeF content = contentSize(symbolName_, text(), labelFont());
    const QMarginsF padding = buttonStyle().padding();
    // Rounding up keeps fractional text widths and padding from truncating the hint by a pixel.
    return {static_cast<int>(std::ceil(content.width() + padding.left() + padding.right())),
            static_cast<int>(std::ceil(content.height() + padding.top() + padding.bottom()))};
}

void VexoGlassSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Any press amount above zero dims the whole button, shape and label alike, to the style's
    // pressed opacity.
    if (pressAmount() > 0) painter.setOpacity(VexoGlassButtonStyle::kPressedOpacity);
    // The style draws the glass shape; the label is ours.
    buttonStyle().paint(painter, rect(), QString(), labelFont(), 0);
    // The label area uses the same padding that `sizeHint` added, so the content fits the space it
    // was sized for.
    const QRectF inner = QRectF(rect()).marginsRemoved(buttonStyle().padding());
    // The label is always drawn in the primary text colour, whatever state the button is in.
    paintContent(painter, inner, symbolName_, text(), labelFont(), VexoGlassTokens::textPrimary(), layoutDirection());
}

}  // namespace vexo
