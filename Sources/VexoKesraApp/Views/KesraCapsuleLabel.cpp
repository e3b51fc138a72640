/*
 * Sizes and paints a capsule holding an optional symbol and one elided line of text, for both a
 * plain label widget and a pressable button. Both widgets keep a model, and both measure with the
 * static `size` and draw with the static `paint`, so they always look the same. `setModel`
 * relayouts only when the measured size changes.
 */
#include "VexoKesraApp/Views/KesraCapsuleLabel.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"

namespace vexo {

namespace {

// Rounds up, so the hint never cuts the fractional text width.
QSize ceilSize(const QSizeF& size) {
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

}  // namespace

int KesraCapsuleLabel::symbolSize(const QFont& font) {
    // A font set in points reports no pixel size, so 12 is used instead.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : 12;
    // A 12-pixel font gives a side of ⌊13.2⌉ = 13.
    return static_cast<int>(std::lround(pixels * 1.1));
}

QSizeF KesraCapsuleLabel::size(const Model& model) {
    const QFontMetricsF metrics(model.font);
    double width = metrics.horizontalAdvance(model.text);
    double height = metrics.height();
    if (!model.symbol.isEmpty()) {
        const int side = symbolSize(model.font);
        // The gap is counted only when there is text after the symbol.
        width += side + (model.text.isEmpty() ? 0 : model.spacing);
        // A symbol taller than the text sets the height.
        height = std::max<double>(height, side);
    }
    return {width + model.padding.left() + model.padding.right(), height + model.padding.top() + model.padding.bottom()};
}

void KesraCapsuleLabel::paint(QPainter& painter, const QRectF& rect, const Model& model, qreal devicePixelRatio) {
    // Saving and restoring keeps the render hint, font and pen from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    VexoGlassShape::fill(painter, rect, VexoGlassShape::capsuleRadius(rect), model.fill);
    const QFontMetricsF metrics(model.font);
    const QRectF inner = rect.marginsRemoved(model.padding);
    const int side = model.symbol.isEmpty() ? 0 : symbolSize(model.font);
    const double gap = model.symbol.isEmpty() || model.text.isEmpty() ? 0 : model.spacing;
    // The text gets only the room left after the symbol and gap, never less than zero, and it is
    // elided below.
    const double textWidth = std::min(metrics.horizontalAdvance(model.text), std::max(0.0, inner.width() - side - gap));
    const double contentWidth = side + gap + textWidth;
    // The content block is centred when it fits and starts at the left padding otherwise.
    double x = inner.left() + std::max(0.0, (inner.width() - contentWidth) / 2);
    if (side > 0) {
        painter.drawPixmap(QPointF(x, rect.center().y() - side / 2.0),
                           VexoSymbolIcons::pixmap(model.symbol, side, model.foreground, devicePixelRatio));
        x += side + gap;
    }
    painter.setFont(model.font);
    painter.setPen(model.foreground);
    // The text rectangle is one point wider than `textWidth`, and the elision allows half a point
    // more than it.
    painter.drawText(QRectF(x, rect.top(), textWidth + 1, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(model.text, Qt::ElideRight, textWidth + 0.5));
    painter.restore();
}

KesraCapsuleLabel::KesraCapsuleLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KesraCapsuleLabel::setModel(Model model) {
    if (model == model_) return;
    // Different models with equal measured sizes, such as a colour change, only repaint.
    const bool resized = size(model) != size(model_);
    model_ = std::move(model);
    if (resized) updateGeometry();
    update();
}

QSize KesraCapsuleLabel::sizeHint() const { return ceilSize(size(model_)); }

void KesraCapsuleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), model_, devicePixelRatioF());
}

KesraCapsuleButton::KesraCapsuleButton(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A pointing cursor and no keyboard focus; the button is driven by pointer clicks.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void KesraCapsuleButton::setModel(KesraCapsuleLabel::Model model) {
    if (model == model_) return;
    const bool resized = KesraCapsuleLabel::size(model) != KesraCapsuleLabel::size(model_);
    model_ = std::move(model);
    // The model's text is also given to `QAbstractButton`, so its `text()` matches what is drawn.
    setText(model_.text);
    if (resized) updateGeometry();
    update();
}

QSize KesraCapsuleButton::sizeHint() const { return ceilSize(KesraCapsuleLabel::size(model_)); }

void KesraCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Opacity 0.7 while pressed; `paint` saves and restores the painter, so this opacity carries
    // through the whole capsule.
    if (isDown()) painter.setOpacity(0.7);
    KesraCapsuleLabel::paint(painter, QRectF(rect()), model_, devicePixelRatioF());
}

}  // namespace vexo
