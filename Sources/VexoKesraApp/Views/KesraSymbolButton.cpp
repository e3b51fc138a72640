/*
 * Sizes, hit-tests and paints a symbol button from its model. `setModel` refreshes the cached
 * font, tooltip and text, then asks for new geometry because the size hint depends on them.
 * Padding and corner radius come from the kit style of the chosen background, or from the model
 * for the plain one. Painting draws the background first, then centres the symbol and text as one
 * group inside the padded content, mirrored for right-to-left.
 */
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

KesraSymbolButton::KesraSymbolButton(Model model, QWidget* parent)
    : QAbstractButton(parent), model_(std::move(model)), font_(model_.font.font()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setToolTip(model_.toolTip);
    setText(model_.text);
}

void KesraSymbolButton::setModel(Model model) {
    // An unchanged model returns early, skipping the relayout and repaint.
    if (model == model_) return;
    model_ = std::move(model);
    font_ = model_.font.font();
    setToolTip(model_.toolTip);
    setText(model_.text);
    // Text, symbol, font and background all change the size hint, so the layout must ask again.
    updateGeometry();
    update();
}

QColor KesraSymbolButton::labelColor() const {
    if (model_.foreground) return *model_.foreground;
    if (model_.background == Background::primary) {
        QColor black(Qt::black);
        black.setAlphaF(0.9f);
        return black;
    }
    return VexoGlassTokens::textPrimary();
}

QMarginsF KesraSymbolButton::padding() const {
    switch (model_.background) {
        // The padding comes from the inactive glass style, so an active and an inactive button are
        // the same size.
        case Background::glass: return VexoGlassButtonStyle(false).padding();
        case Background::primary: return VexoPrimaryButtonStyle().padding();
        case Background::plain: break;
    }
    return model_.plainPadding;
}

double KesraSymbolButton::cornerRadius() const {
    switch (model_.background) {
        case Background::glass: return VexoGlassButtonStyle::kCornerRadius;
        case Background::primary: return VexoPrimaryButtonStyle::kCornerRadius;
        case Background::plain: break;
    }
    return model_.plainCornerRadius;
}

QSize KesraSymbolButton::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const QMarginsF pad = padding();
    double width = 0;
    // With a symbol side of 12, spacing of 4, text 30 wide and the plain default padding of 7, the
    // width is 12 + 4 + 30 + 14 = 60.
    if (!model_.symbolName.isEmpty()) width += KesraSymbolLabel::symbolSide(font_);
    if (!model_.text.isEmpty()) {
        if (width > 0) width += KesraSymbolLabel::symbolSpacing(font_);
        width += metrics.horizontalAdvance(model_.text);
    }
    // A symbol-only button is at least as tall as the symbol. With text, the line height alone
    // sets the height.
    const double height = model_.text.isEmpty() && !model_.symbolName.isEmpty()
                              ? std::max<double>(KesraSymbolLabel::symbolSide(font_), metrics.height())
                              : metrics.height();
    return {static_cast<int>(std::ceil(width + pad.left() + pad.right())),
            static_cast<int>(std::ceil(height + pad.top() + pad.bottom()))};
}

bool KesraSymbolButton::hitButton(const QPoint& position) const {
    // Clicks in the corners outside the rounded shape are not taken. Adding 0.5 tests the pixel's
    // centre.
    return VexoGlassShape::roundedRect(rect(), cornerRadius()).contains(QPointF(position) + QPointF(0.5, 0.5));
}

void KesraSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A disabled button is drawn faint, as the glass buttons are.
    if (!isEnabled()) painter.setOpacity(0.42);
    const QRectF bounds = rect();
    // The press is passed to the kit styles as 0 or 1.
    const double pressed = isDown() ? 1.0 : 0.0;
    // Disabled, the whole button is drawn faint.
    if (!isEnabled()) painter.setOpacity(0.45);
    switch (model_.background) {
        case Background::glass:
            // The kit style gets an empty text, so it draws only the background; the label is
            // drawn below.
            VexoGlassButtonStyle(model_.isActive).paint(painter, bounds, QString(), font_, pressed);
            break;
        case Background::primary: VexoPrimaryButtonStyle().paint(painter, bounds, QString(), font_, pressed); break;
        case Background::plain:
            VexoGlassShape::fill(painter, bounds, model_.plainCornerRadius, model_.plainFill);
            break;
    }
    // Pressing dims the label on glass and plain backgrounds, multiplied onto any disabled
    // opacity.
    if (isDown() && model_.background != Background::primary) painter.setOpacity(painter.opacity() * 0.78);

    const QColor color = labelColor();
    const QMarginsF pad = padding();
    const QRectF content = bounds.marginsRemoved(pad);
    const QFontMetricsF metrics(font_);
    const int side = KesraSymbolLabel::symbolSide(font_);
    const bool hasSymbol = !model_.symbolName.isEmpty();
    const double textWidth = model_.text.isEmpty() ? 0 : metrics.horizontalAdvance(model_.text);
    const double spacing = hasSymbol && !model_.text.isEmpty() ? KesraSymbolLabel::symbolSpacing(font_) : 0;
    const double total = (hasSymbol ? side : 0) + spacing + textWidth;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // x is the left edge of the centred group. With a content centre of 30 and a total of 46, x =
    // 7.
    double x = content.center().x() - total / 2;
    if (hasSymbol) {
        // Under right-to-left the symbol goes at the group's right end, and the text keeps
        // starting at x.
        const double symbolX = rightToLeft ? x + total - side : x;
        // The symbol's position is rounded to whole pixels so the pixmap is not resampled.
        painter.drawPixmap(QPointF(std::round(symbolX), std::round(bounds.center().y() - side / 2.0)),
                           symbol_.pixmap(model_.symbolName, side, color, devicePixelRatioF()));
        if (!rightToLeft) x += side + spacing;
    }
    if (!model_.text.isEmpty()) {
        painter.setFont(font_);
        painter.setPen(color);
        // The extra pixel keeps a fractional text width from clipping the last glyph.
        painter.drawText(QRectF(x, bounds.top(), textWidth + 1, bounds.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, model_.text);
    }
}

}  // namespace vexo
