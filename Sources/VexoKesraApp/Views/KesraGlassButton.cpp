/*
 * Draws a glass-style button whose label is one row of an optional dot, an optional symbol and
 * text. setLabel decides whether the change alters the size and asks for a new layout only then.
 * labelSize measures the row, sizeHint adds the style's padding, and paintEvent paints the style's
 * plate, then places each part from the centre, narrowing and eliding the text when the inner
 * width is short. The active flag picks the style used both for padding and for painting, so
 * measured size and drawing agree.
 */
#include "VexoKesraApp/Views/KesraGlassButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// The opacity of the whole button, plate and label, while disabled.
constexpr double kDisabledOpacity = 0.42;

}  // namespace

KesraGlassButton::KesraGlassButton(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Seeds the label font from the inactive style, so measuring before any setLabel uses the
    // style's text size.
    label_.font = VexoGlassButtonStyle(false).font();
}

void KesraGlassButton::setLabel(Label label) {
    if (label == label_) return;
    // Only changes that alter the measured width or height need a new layout; a new dot colour or
    // a different symbol name only repaints.
    const bool resized = label.text != label_.text || label.font != label_.font || label.symbol.isEmpty() != label_.symbol.isEmpty() ||
                         label.dot.has_value() != label_.dot.has_value();
    label_ = std::move(label);
    // Mirrors the label's text into QAbstractButton so its own text() reports it.
    setText(label_.text);
    if (resized) updateGeometry();
    update();
}

void KesraGlassButton::setActive(bool active) {
    if (active == isActive_) return;
    isActive_ = active;
    update();
}

void KesraGlassButton::setStretched(bool stretched) {
    // Only the horizontal policy changes; minimumSizeHint reads it to decide whether the button
    // may shrink below its label.
    setSizePolicy(stretched ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int KesraGlassButton::symbolSide() const {
    // Fonts sized in points report a pixel size of -1 and fall back to 12 pixels; 12 × 1.15 =
    // 13.8, rounded to a 14-pixel symbol.
    const int pixels = label_.font.pixelSize() > 0 ? label_.font.pixelSize() : 12;
    return static_cast<int>(std::lround(pixels * 1.15));
}

QSizeF KesraGlassButton::labelSize() const {
    const QFontMetricsF metrics(label_.font);
    double width = label_.text.isEmpty() ? 0 : metrics.horizontalAdvance(label_.text);
    double height = metrics.height();
    int parts = label_.text.isEmpty() ? 0 : 1;
    if (label_.dot) {
        width += label_.dotSize;
        ++parts;
    }
    if (!label_.symbol.isEmpty()) {
        width += symbolSide();
        height = std::max<double>(height, symbolSide());
        ++parts;
    }
    // Spacing goes only between parts that are present: with dot 5, symbol 14, text 40 and spacing
    // 4, the width is 5 + 14 + 40 + 2 × 4 = 67.
    if (parts > 1) width += label_.spacing * (parts - 1);
    return {width, height};
}

QSize KesraGlassButton::sizeHint() const {
    const QMarginsF padding = VexoGlassButtonStyle(isActive_).padding();
    const QSizeF size = labelSize();
    return {static_cast<int>(std::ceil(size.width() + padding.left() + padding.right())),
            static_cast<int>(std::ceil(size.height() + padding.top() + padding.bottom()))};
}

QSize KesraGlassButton::minimumSizeHint() const {
    // A fixed button cannot shrink, so its minimum is its full size; a stretched one may shrink to
    // its padding plus one symbol side, and paintEvent then narrows the text.
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) return sizeHint();
    const QMarginsF padding = VexoGlassButtonStyle(isActive_).padding();
    return {static_cast<int>(padding.left() + padding.right()) + symbolSide(), sizeHint().height()};
}

void KesraGlassButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Set before the plate is painted, so the disabled fade covers the plate as well as the label.
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    const VexoGlassButtonStyle style(isActive_);
    const QRectF bounds(rect());
    // The plate is painted with no text; the label is drawn below by hand. The last argument is 1
    // while the button is held down, 0 otherwise.
    style.paint(painter, bounds, QString(), label_.font, isDown() ? 1.0 : 0.0);
    // Multiplied, so pressing dims on top of any disabled fade, and only the label parts drawn
    // after this line are affected.
    if (isDown()) painter.setOpacity(painter.opacity() * VexoGlassButtonStyle::kPressedOpacity);

    const QRectF inner = bounds.marginsRemoved(style.padding());
    const QSizeF size = labelSize();
    const QFontMetricsF metrics(label_.font);
    // The text gets what the inner width leaves after the dot, symbol and spacing: inner 50 with
    // the 67-wide row above leaves 50 − 27 = 23, so textWidth is 23 and contentWidth 50.
    const double textRoom = std::max(0.0, inner.width() - (size.width() - (label_.text.isEmpty() ? 0 : metrics.horizontalAdvance(label_.text))));
    const double textWidth = std::min(label_.text.isEmpty() ? 0.0 : metrics.horizontalAdvance(label_.text), textRoom);
    const double contentWidth = size.width() - (label_.text.isEmpty() ? 0 : metrics.horizontalAdvance(label_.text)) + textWidth;
    const bool rtl = isRightToLeft();
    // Centres the content; content wider than the inner rect starts at its left edge instead of
    // spilling past it.
    double x = inner.left() + std::max(0.0, (inner.width() - contentWidth) / 2);
    const double centreY = bounds.center().y();
    // Parts in reading order: dot, symbol, text; mirrored right to left.
    auto place = [&](double width) {
        // Right to left reflects the same offset across the inner rect (left + right − x − width),
        // so the dot ends up rightmost.
        const double left = rtl ? inner.left() + inner.right() - x - width : x;
        x += width + label_.spacing;
        return left;
    };
    if (label_.dot) {
        const double left = place(label_.dotSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*label_.dot);
        painter.drawEllipse(QRectF(left, centreY - label_.dotSize / 2, label_.dotSize, label_.dotSize));
    }
    if (!label_.symbol.isEmpty()) {
        const int side = symbolSide();
        const double left = place(side);
        painter.drawPixmap(QPointF(left, centreY - side / 2.0),
                           VexoSymbolIcons::pixmap(label_.symbol, side, VexoGlassTokens::textPrimary(), devicePixelRatioF()));
    }
    if (!label_.text.isEmpty()) {
        const double left = place(textWidth);
        painter.setFont(label_.font);
        painter.setPen(VexoGlassTokens::textPrimary());
        // The rect is a pixel wider and the elide width half a pixel wider than textWidth, so text
        // at exactly its measured width is not cut by rounding.
        painter.drawText(QRectF(left, bounds.top(), textWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(label_.text, Qt::ElideRight, textWidth + 0.5));
    }
}

}  // namespace vexo
