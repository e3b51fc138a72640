/*
 * Paints a metric tile as a rounded rectangle with the model's fill and border, a leading icon, a
 * trailing check symbol and an elided title between them, swapping the two symbols in
 * right-to-left layouts. `setModel` skips identical models and asks for new geometry only when the
 * title changes, since the size hint depends only on the text. Both symbols share one side length
 * taken from the caption-2 font.
 */
#include "VexoKesraApp/Studio/Tools/MetricToggleTile.hpp"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// Inner padding in pixels between the tile's edge and its content, horizontal and vertical.
constexpr double kTilePaddingX = 9;
constexpr double kTilePaddingY = 7;
constexpr double kSpacing = 6;

int symbolSide() { return KesraSymbolLabel::symbolSide(KesraFontDescriptor::caption2().font()); }

}  // namespace

MetricToggleTile::MetricToggleTile(QWidget* parent) : QAbstractButton(parent) {
    // Fixed vertically so the grid keeps each tile at its hint height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MetricToggleTile::setModel(HUDDesignerControlsPresenter::Tile model) {
    if (model == model_) return;
    const bool resized = model.title != model_.title;
    model_ = std::move(model);
    setText(QString::fromStdString(model_.title));
    if (resized) updateGeometry();
    update();
}

QSize MetricToggleTile::sizeHint() const {
    const QFontMetricsF metrics(KesraFontDescriptor::caption(QFont::DemiBold).font());
    // Width is two symbols, three gaps and the title's advance, plus padding on both sides.
    // Example: a 12 px symbol and a 40 px title give 24 + 18 + 40 + 18 = 100 px.
    const double content = symbolSide() * 2 + kSpacing * 3 + metrics.horizontalAdvance(text());
    // Height is the taller of a symbol and a text line, plus vertical padding on both sides.
    const double height = std::max<double>(symbolSide(), metrics.height());
    return {static_cast<int>(std::ceil(content + 2 * kTilePaddingX)),
            static_cast<int>(std::ceil(height + 2 * kTilePaddingY))};
}

QSize MetricToggleTile::minimumSizeHint() const {
    // The narrowest width keeps the symbols, gaps and padding and leaves 20 px for an elided
    // title.
    return {static_cast<int>(symbolSide() * 2 + kSpacing * 3 + 2 * kTilePaddingX + 20), sizeHint().height()};
}

void MetricToggleTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A pressed tile is drawn at 80 % opacity.
    if (isDown()) painter.setOpacity(0.8);
    const QRectF bounds = QRectF(rect());
    VexoGlassShape::fill(painter, bounds, 8, model_.fill);
    VexoGlassShape::strokeInside(painter, bounds, 8, model_.border);

    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int side = symbolSide();
    const qreal ratio = devicePixelRatioF();
    const QRectF content = bounds.adjusted(kTilePaddingX, kTilePaddingY, -kTilePaddingX, -kTilePaddingY);
    const double top = content.center().y() - side / 2.0;
    const double iconX = rightToLeft ? content.right() - side : content.left();
    const double checkX = rightToLeft ? content.left() : content.right() - side;
    painter.drawPixmap(QPointF(iconX, top),
                       icon_.pixmap(QString::fromStdString(model_.symbol), side, model_.iconColor, ratio));
    painter.drawPixmap(QPointF(checkX, top),
                       check_.pixmap(QString::fromStdString(model_.checkSymbol), side, model_.checkColor, ratio));

    const QFont font = KesraFontDescriptor::caption(model_.titleWeight).font();
    painter.setFont(font);
    painter.setPen(VexoGlassTokens::textPrimary());
    // The title gets what is left after both symbols and two gaps, clamped at zero below so a very
    // narrow tile draws no text rather than a negative rectangle.
    const double titleWidth = content.width() - 2 * side - 2 * kSpacing;
    const QRectF titleRect(rightToLeft ? content.left() + side + kSpacing : content.left() + side + kSpacing,
                           content.top(), std::max(0.0, titleWidth), content.height());
    // Elides on the right to fit the slot, using the model's title weight.
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                     shown);
}

}  // namespace vexo
