/*
 * Paints the window backdrop: a three-stop linear gradient from the palette's ground stops, under
 * a white radial glow. Both are anchored at the top-leading corner, which follows the layout
 * direction. The widget's paintEvent hands the work to VexoGroundPixmap, which renders the static
 * paint into a cached pixmap and then copies it.
 */
#include "VexoKit/Design/VexoGroundBackground.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "VexoKit/Design/ColorFromHex.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {

VexoGroundBackground::VexoGroundBackground(VexoProductPalette palette, QWidget* parent)
    : QWidget(parent), palette_(palette) {
    // Mouse events pass to the widgets behind. The opaque-paint flag tells Qt the widget covers
    // its whole rect, so Qt skips erasing first.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VexoGroundBackground::setPalette(VexoProductPalette palette) {
    // An equal palette skips the repaint.
    if (palette == palette_) return;
    palette_ = palette;
    update();
}

void VexoGroundBackground::paint(QPainter& painter, const QRectF& rect, VexoProductPalette palette,
                                 Qt::LayoutDirection direction) {
    const bool rtl = direction == Qt::RightToLeft;
    const QPointF leadingTop = rtl ? rect.topRight() : rect.topLeft();
    // In right-to-left layouts the gradient runs from top right to bottom left.
    const QPointF trailingBottom = rtl ? rect.bottomLeft() : rect.bottomRight();

    const auto stops = VexoProductPaletteColors::groundStops(palette);
    QLinearGradient ground(leadingTop, trailingBottom);
    ground.setColorAt(0.0, stops.topLeft);
    ground.setColorAt(0.5, stops.middle);
    ground.setColorAt(1.0, stops.bottomRight);
    painter.fillRect(rect, ground);

    // White at 0.09 up to 20 points from the corner, fading to clear at 520 points.
    constexpr qreal startRadius = 20;
    constexpr qreal endRadius = 520;
    QRadialGradient glow(leadingTop, endRadius);
    glow.setColorAt(0.0, whiteWithOpacity(0.09));
    // The stop at 20/520, about 0.038, holds the glow at full strength over the first 20 points
    // before the fade.
    glow.setColorAt(startRadius / endRadius, whiteWithOpacity(0.09));
    glow.setColorAt(1.0, whiteWithOpacity(0.0));
    painter.fillRect(rect, glow);
}

void VexoGroundBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    pixmap_.paint(painter, size(), palette_, layoutDirection(), devicePixelRatioF());
}

void VexoGroundPixmap::paint(QPainter& painter, QSize size, VexoProductPalette palette, Qt::LayoutDirection direction,
                             qreal devicePixelRatio) {
    // An empty size returns before a pixmap is made, and nothing is drawn.
    if (size.isEmpty()) return;
    // The cache is sized in device pixels: a 400 × 300 widget at ratio 2 needs an 800 × 600
    // pixmap.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // Any change of pixel size, ratio, palette or direction redraws the cache; otherwise the
    // cached image is copied as it is.
    if (pixmap_.isNull() || pixmap_.size() != pixels || pixmap_.devicePixelRatio() != devicePixelRatio ||
        palette_ != palette || direction_ != direction) {
        pixmap_ = QPixmap(pixels);
        pixmap_.setDevicePixelRatio(devicePixelRatio);
        QPainter into(&pixmap_);
        // Logical coordinates work here because the pixmap's device pixel ratio was set before
        // this painter opened.
        VexoGroundBackground::paint(into, QRectF(QPointF(0, 0), QSizeF(size)), palette, direction);
        palette_ = palette;
        direction_ = direction;
    }
    painter.drawPixmap(QPointF(0, 0), pixmap_);
}

}  // namespace vexo
