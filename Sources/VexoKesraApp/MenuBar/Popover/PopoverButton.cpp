/*
 * Paints a popover button whose symbol and title sit centred together over one of four chromes:
 * glass, primary, a plain filled shape with an optional inner edge, or none. Glass and primary
 * take padding, corner radius and background from the kit's button styles; filled and none take
 * them from the look. `sizeHint` adds the symbol's side, the gap and the title's advance, then the
 * padding, and each setter asks for new geometry and a repaint so the layout follows the change.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKesraApp/MenuBar/Popover/PopoverSymbolView.hpp"
#include "VexoKit/Design/VexoGlassButtonStyle.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// The space between symbol and title, counted only where both show.
constexpr double kSymbolGap = 5;

}  // namespace

PopoverButton::PopoverButton(Look look, QWidget* parent) : QAbstractButton(parent), look_(std::move(look)) {
    // Expanding lets the button take a row's spare width; the height always stays at the hint.
    setSizePolicy(look_.expands ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PopoverButton::setLook(Look look) {
    look_ = std::move(look);
    // Applied again because the new look may change `expands`.
    setSizePolicy(look_.expands ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void PopoverButton::setSymbol(const QString& symbolName) {
    // An unchanged symbol returns at once, so no relayout or repaint follows.
    if (symbolName == symbol_) return;
    symbol_ = symbolName;
    updateGeometry();
    update();
}

void PopoverButton::setTitle(const QString& title) {
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

QMarginsF PopoverButton::padding() const {
    switch (look_.chrome) {
        case Chrome::glass: return VexoGlassButtonStyle(look_.isActive).padding();
        case Chrome::primary: return VexoPrimaryButtonStyle().padding();
        case Chrome::none:
        case Chrome::filled: return look_.padding;
    }
    // Reached only for a chrome value outside the enumeration.
    return look_.padding;
}

QFont PopoverButton::font() const { return look_.font; }

QColor PopoverButton::color() const {
    if (look_.color.isValid()) return look_.color;
    // Primary chrome with no colour of its own: black at alpha lround(0.9 × 255) = 230.
    if (look_.chrome == Chrome::primary) return QColor(0, 0, 0, static_cast<int>(std::lround(0.9 * 255)));
    return VexoGlassTokens::textPrimary();
}

double PopoverButton::radius() const {
    switch (look_.chrome) {
        case Chrome::glass: return VexoGlassButtonStyle::kCornerRadius;
        case Chrome::primary: return VexoPrimaryButtonStyle::kCornerRadius;
        case Chrome::none:
        case Chrome::filled: return look_.cornerRadius;
    }
    return 0;
}

QSize PopoverButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    double width = 0;
    // For example, with symbol side s and a title of advance t, the width is s + 5 + t and the
    // height the larger of the line height and s, both before padding.
    if (!symbol_.isEmpty()) width += PopoverSymbolView::sideFor(font().pixelSize());
    if (!text().isEmpty()) width += (symbol_.isEmpty() ? 0 : kSymbolGap) + metrics.horizontalAdvance(text());
    const double height = std::max(metrics.height(), symbol_.isEmpty() ? 0.0 : PopoverSymbolView::sideFor(font().pixelSize()));
    const QMarginsF pad = padding();
    // Rounded up, so a fractional text width never clips the title.
    return {static_cast<int>(std::ceil(width + pad.left() + pad.right())),
            static_cast<int>(std::ceil(height + pad.top() + pad.bottom()))};
}

void PopoverButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF bounds = rect();
    // 1 while the button is held, 0 otherwise; the kit's styles draw their pressed state from it.
    const double press = isDown() ? 1 : 0;
    switch (look_.chrome) {
        case Chrome::glass: VexoGlassButtonStyle(look_.isActive).paint(painter, bounds, {}, font(), press); break;
        case Chrome::primary: VexoPrimaryButtonStyle().paint(painter, bounds, {}, font(), press); break;
        case Chrome::filled:
            VexoGlassShape::fill(painter, bounds, look_.cornerRadius, look_.fill);
            if (look_.edge.isValid()) VexoGlassShape::strokeInside(painter, bounds, look_.cornerRadius, look_.edge);
            break;
        case Chrome::none: break;
    }
    // Other chromes show a press by dimming symbol and title to 70%; primary draws its own.
    if (isDown() && look_.chrome != Chrome::primary) painter.setOpacity(0.7);
    const QFontMetricsF metrics(font());
    const int side = symbol_.isEmpty() ? 0 : PopoverSymbolView::sideFor(font().pixelSize());
    const double textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double contentWidth = side + (side > 0 && textWidth > 0 ? kSymbolGap : 0) + textWidth;
    // Centred as one block: bounds 100 wide and content 60 wide start it at x = 20.
    double x = (bounds.width() - contentWidth) / 2;
    const QColor ink = color();
    if (side > 0) {
        const QPixmap pixmap = VexoSymbolIcons::pixmap(symbol_, side, ink, devicePixelRatioF());
        painter.drawPixmap(QPointF(x, (bounds.height() - side) / 2), pixmap);
        x += side + (textWidth > 0 ? kSymbolGap : 0);
    }
    if (textWidth > 0) {
        painter.setFont(font());
        painter.setPen(ink);
        // Centres the line's box vertically, then moves down by the ascent to reach the baseline.
        const double baseline = (bounds.height() - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), text());
    }
}

}  // namespace vexo
